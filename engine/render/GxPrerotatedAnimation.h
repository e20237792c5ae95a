#pragma once
// Picks the frame of a pre-rotated sheet (one frame per rotation step of
// `baked` degrees) for an angle. It has no play state; the controller keeps it
// apart from the named animations and never makes it current, so every
// position change goes straight to the controller's frameIndex.
#include "engine/render/GxBaseAnimation.h"

namespace gx {

class GxPrerotatedAnimation : public GxBaseAnimation {
  GX_CLASS(GxPrerotatedAnimation, GxBaseAnimation)
 public:

  static constexpr const char* PREROTATED = "prerotated_animation";

  int32_t rotations = 0;  // 360 / baked, rounded half up
  double baked = 0;
  double angle = 0;

  void construct(GxAnimationController* parent, double baked);

  // Raises "angle must not be NaN" for NaN and "Mod by 0 Error." when the
  // step leaves no rotation (above 720 degrees); nothing changes then.
  double set_angle(double value);
  int32_t set_curIndex(int32_t value) override;
  rt::Ref<GxBaseAnimation> clone(GxAnimationController* parent) override;
};

}  // namespace gx
