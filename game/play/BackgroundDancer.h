#pragma once
// The limo dancer at (x, y). For now a bare sprite; its atlas and its
// left-right dance come with the stage props.
#include "engine/render/GxSprite.h"

namespace game {

class BackgroundDancer : public gx::GxSprite {
  GX_CLASS(BackgroundDancer, gx::GxSprite)
 public:
  bool danceDir = false;
  void construct(double x = 0, double y = 0);
  void dance();
};

}  // namespace game
