#pragma once
// The player's singer: a Character on the player's side.
#include "game/play/Character.h"

namespace game {

class Boyfriend : public Character {
  GX_CLASS(Boyfriend, Character)
 public:
  void construct(double x = 0, double y = 0, std::string character = "bf");
};

}  // namespace game
