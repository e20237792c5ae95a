#pragma once
// The school crowd at (x, y). For now a bare sprite that remembers being
// scared; its atlas and its dance come with the background girls.
#include "engine/render/GxSprite.h"

namespace game {

class BackgroundGirls : public gx::GxSprite {
  GX_CLASS(BackgroundGirls, gx::GxSprite)
 public:
  bool isPissed = true;
  void construct(double x = 0, double y = 0);
  // The scared dance (the song "roses").
  void getScared();
  void dance();
};

}  // namespace game
