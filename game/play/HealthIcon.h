#pragma once
// A character's head beside the health bar. For now a bare sprite that keeps
// the character's name and side; its art comes with the health icons.
#include <string>

#include "engine/render/GxSprite.h"

namespace game {

class HealthIcon : public gx::GxSprite {
  GX_CLASS(HealthIcon, gx::GxSprite)
 public:
  std::string character;
  bool isPlayer = false;
  rt::Ref<gx::GxSprite> sprTracker;

  void construct(std::string character = "bf", bool isPlayer = false);
};

}  // namespace game
