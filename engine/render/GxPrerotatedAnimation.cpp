/*
 * Turns an angle into a frame index: construct fixes how many steps make a full turn, set_angle
 * rounds an angle to the nearest step and hands a changed step to set_curIndex, which forwards it
 * to the parent controller when there is one.
 */
#include "engine/render/GxPrerotatedAnimation.h"

#include <cmath>

#include "engine/render/GxAnimationController.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace gx {

void GxPrerotatedAnimation::construct(GxAnimationController* p, double b) {
  GxBaseAnimation::construct(p, std::string(PREROTATED));
  angle = 0;
  baked = b;
  rotations = rt::floorToInt(360 / baked + 0.5);
}

double GxPrerotatedAnimation::set_angle(double value) {
  if (std::isnan(value)) throw rt::Error("angle must not be NaN");
  // Checked here rather than left to the remainder below, so no step runs
  // with a zero divisor.
  if (rotations == 0) throw rt::Error("Mod by 0 Error.");
  const int32_t old = curIndex;
  int32_t a = rt::floorToInt(std::fmod(value, 360.0));
  if (a < 0) a += 360;
  // With baked 22.5 there are 16 rotations: -10 becomes 350, 350 / 22.5 + 0.5 floors to 16, and
  // the remainder wraps that to frame 0 instead of one past the last.
  const int32_t i = rt::imod(rt::floorToInt(a / baked + 0.5), rotations);
  if (i != old) set_curIndex(i);
  angle = value;
  return value;
}

int32_t GxPrerotatedAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (parent) parent->set_frameIndex(value);
  return value;
}

// Only the step size is carried over; the copy starts at angle 0 and works out its rotations
// again.
rt::Ref<GxBaseAnimation> GxPrerotatedAnimation::clone(GxAnimationController* p) {
  return rt::New<GxPrerotatedAnimation>(p, baked);
}

GX_DEFINE_CLASS(GxPrerotatedAnimation, "gx.animation.GxPrerotatedAnimation") {
  c.field("rotations", &GxPrerotatedAnimation::rotations)
      .field("baked", &GxPrerotatedAnimation::baked)
      .field("angle", &GxPrerotatedAnimation::angle, &GxPrerotatedAnimation::set_angle)
      .method("set_angle", &GxPrerotatedAnimation::set_angle)
      .method("set_curIndex", &GxPrerotatedAnimation::set_curIndex)
      .method("clone", &GxPrerotatedAnimation::clone)
      .staticGetter("PREROTATED", [] { return std::string(PREROTATED); })
      .constructor<GxAnimationController*, double>();
}

}  // namespace gx
