#pragma once
// A limo dancer at (x, y): a two-step sway, left then right, one step per
// dance, each step played from its first frame.
#include "engine/render/GxSprite.h"

namespace game {

class BackgroundDancer : public gx::GxSprite {
  GX_CLASS(BackgroundDancer, gx::GxSprite)
 public:
  void construct(double x = 0, double y = 0);
  void dance();

 private:
  bool danceDir = false;  // the side of the last step: true is right
};

}  // namespace game
