#pragma once
// The outdated-version notice. Nothing opens it; until it is built only the
// flag the title screen's version check reads exists.
#include "game/data/MusicBeatState.h"

namespace game {

class OutdatedSubState : public MusicBeatState {
  GX_CLASS(OutdatedSubState, MusicBeatState)
 public:
  // Set when the player leaves the notice.
  static bool leftState;

  void construct() { MusicBeatState::construct(); }
};

}  // namespace game
