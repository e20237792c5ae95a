#pragma once
// An animated singer chosen by name: the opponent and the girlfriend (the
// player's singer is the subclass Boyfriend). For now a sprite at (x, y) that
// keeps its name; its atlas, animations and offsets come with the character
// catalogue.
#include <string>

#include "engine/render/GxSprite.h"
#include "runtime/Maps.h"

namespace game {

class Character : public gx::GxSprite {
  GX_CLASS(Character, gx::GxSprite)
 public:
  std::string curCharacter = "bf";
  bool isPlayer = false;
  bool debugMode = false;
  double holdTimer = 0;
  rt::Ref<rt::StringMap> animOffsets;  // animation name -> offset

  void construct(double x = 0, double y = 0, std::string character = "bf", bool isPlayer = false);
  // One idle step; nothing while debugMode is set.
  virtual void dance();
  virtual void playAnim(const std::string& animName, bool force = false, bool reversed = false, int32_t frame = 0);
};

}  // namespace game
