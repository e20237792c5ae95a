#pragma once
// The easing curves: pure functions from linear progress (0 at the start of a
// run, 1 at its end) to eased progress. The constants are ordinary mutable
// statics read at every call, so changing one changes later evaluations.
#include <string_view>

#include "engine/tweens/EaseFunction.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxEase : public rt::Object {
  GX_CLASS(GxEase, rt::Object)
 public:

  static double PI2;
  static double EL;
  static double B1, B2, B3, B4, B5, B6;
  static double ELASTIC_AMPLITUDE;
  static double ELASTIC_PERIOD;

  static double linear(double t);
  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);
  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);
  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);
  static double smoothStepIn(double t);
  static double smoothStepOut(double t);
  static double smoothStepInOut(double t);
  static double smootherStepIn(double t);
  static double smootherStepOut(double t);
  static double smootherStepInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);
  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);
  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);

  // The curve of that name as a shared function value; null for an unknown name.
  static rt::Ref<rt::Function> byName(std::string_view name);
  // Puts the constants back to their start-up values.
  static void initStatics();
};

}  // namespace gx
