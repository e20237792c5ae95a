#pragma once
// The screen after the caching screen. Until the real title screen exists it
// is a stand-in: the bumping title logo on black, nothing else (no intro,
// no menu music, no save-dependent set-up).
#include "engine/render/GxSprite.h"
#include "game/data/MusicBeatState.h"

namespace game {

class TitleState : public MusicBeatState {
  GX_CLASS(TitleState, MusicBeatState)
 public:
  rt::Ref<gx::GxSprite> logoBl;

  void construct();
  void create() override;
};

}  // namespace game
