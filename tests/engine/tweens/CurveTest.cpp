// The closed-form length of a quadratic curve, and the lines it cannot measure.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/tweens/QuadCurve.h"

namespace {

class Curve : public gxtest::TweenTest {};

TEST_F(Curve, LengthOfBentAndStraightCurves) {
  EXPECT_NEAR(gx::quadCurveLength(0, 0, 50, 100, 100, 0), 147.894285754, 1e-9);
  struct Case { double x0, y0, x1, y1, x2, y2, length; };
  const Case straight[] = {
      {0, 0, 50, 0, 100, 0, 100},   // control at the middle: an even line
      {0, 0, 150, 0, 100, 0, 125},  // out to 112.5 and back to 100
      {0, 0, 0, 0, 0, 0, 0},        // one point
      {0, 0, 0, 0, 0, 30, 30},      // control on the start
  };
  for (const Case& c : straight)
    EXPECT_NEAR(gx::quadCurveLength(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2), c.length, 1e-9) << c.x1;
}

}  // namespace
