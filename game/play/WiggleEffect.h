#pragma once
// The stage's wave effect. For now it only counts time; the shader and its
// wave shapes come with the wave effect.
#include "runtime/ClassBuilder.h"

namespace game {

class WiggleEffect : public rt::Object {
  GX_CLASS(WiggleEffect, rt::Object)
 public:
  double time = 0;
  void construct() {}
  void update(double elapsed) { time += elapsed; }
};

}  // namespace game
