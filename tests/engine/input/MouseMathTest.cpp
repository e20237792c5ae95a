// The maths functions that take the mouse (the game fixture's GxG.mouse) or a
// touch.
#include <cmath>

#include "InputFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxTouch.h"
#include "engine/input/MouseMath.h"
#include "engine/math/GxAngle.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRect.h"
#include "engine/math/GxVelocity.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "runtime/Reflect.h"

using gx::GxAngle;
using gx::GxG;
using gx::GxMath;
using gx::GxVelocity;

namespace gxtest {
namespace {

// Mouse positions are written straight into GxG::mouse, and these tests never step the game
// afterwards, so no update can replace them before the call under test.
class MouseMathTest : public InputTest {
 protected:
  // World and screen positions set apart, so a test shows which one is read.
  void place(int32_t worldX, int32_t worldY, int32_t screenX, int32_t screenY) {
    GxG::mouse->x = worldX, GxG::mouse->y = worldY;
    GxG::mouse->screenX = screenX, GxG::mouse->screenY = screenY;
  }
  // The origin is set explicitly because distances are measured from the pivot, the position plus
  // the origin.
  rt::Ref<gx::GxSprite> sprite(double x, double y, double originX = 0, double originY = 0) {
    auto s = rt::New<gx::GxSprite>(x, y);
    s->origin->set(originX, originY);
    return s;
  }
  // Calls a static method the way a script would, by class and method name. Arguments left out of
  // the list have to be filled in from the method's defaults.
  static rt::Value byName(const char* cls, const char* name, std::initializer_list<rt::Value> args) {
    std::vector<rt::Value> a(args);
    return rt::call(rt::getStatic(rt::resolveClass(cls), name), rt::Args(a));
  }
};

TEST_F(MouseMathTest, MouseInGxRectReadsWorldOrScreen) {
  auto rect = rt::New<gx::GxRect>(0, 0, 10, 10);
  struct Row {
    int32_t wx, wy, sx, sy;
    bool world, screen;
  } rows[] = {{5, 5, 50, 50, true, false},
              {50, 50, 5, 5, false, true},
              {10, 10, 0, 0, true, true},  // every edge inclusive
              {11, 10, -1, 0, false, false}};
  // Each row asks both ways, and the first two rows put only one of the positions inside, so
  // reading the wrong one fails.
  for (const Row& r : rows) {
    place(r.wx, r.wy, r.sx, r.sy);
    EXPECT_EQ(GxMath::mouseInGxRect(true, rect), r.world) << r.wx << "," << r.wy;
    EXPECT_EQ(GxMath::mouseInGxRect(false, rect), r.screen) << r.sx << "," << r.sy;
  }
  // Without a rectangle there is no limit: the answer is true although the last row left both
  // positions outside.
  EXPECT_TRUE(GxMath::mouseInGxRect(true, nullptr));
  EXPECT_TRUE(GxMath::mouseInGxRect(false, nullptr));
}

// The world position is put far off at (-500, -500), so a distance taken from it could not come
// out as 5.
TEST_F(MouseMathTest, DistanceFromPivotToMouseScreenPosition) {
  auto s = sprite(10, 20, 3, 4);  // pivot (13, 24)
  place(-500, -500, 16, 28);      // 3, 4 away on the screen
  EXPECT_EQ(GxMath::distanceToMouse(s), 5);
  // The limit itself is outside by default; the third argument, true, includes it. At distance 5 a
  // limit of 5 therefore fails without the flag and holds with it, while 4.99 fails either way.
  EXPECT_FALSE(GxMath::isDistanceToMouseWithin(s, 5));
  EXPECT_TRUE(GxMath::isDistanceToMouseWithin(s, 5, true));
  EXPECT_TRUE(GxMath::isDistanceToMouseWithin(s, 5.01));
  EXPECT_FALSE(GxMath::isDistanceToMouseWithin(s, 4.99, true));
  // From the pivot (13, 24) this is one pixel along each axis.
  place(0, 0, 14, 25);  // sqrt(2): truncated
  EXPECT_EQ(GxMath::distanceToMouse(s), 1);
}

TEST_F(MouseMathTest, AngleFromScreenPositionOnMainCamera) {
  EXPECT_EQ(GxAngle::angleBetweenMouse(nullptr, true), 0);
  // Scrolling by 100 separates the sprite's world x of 110 from its screen x of 10, which is the
  // one compared with the mouse.
  GxG::camera->scroll->set(100, 0);
  auto s = sprite(110, 20, 50, 50);  // screen position (10, 20); the origin is not used
  // The mouse is (0, 10) from the sprite on the screen. As y grows downwards, straight down is +90
  // degrees.
  place(0, 0, 10, 30);
  EXPECT_NEAR(GxAngle::angleBetweenMouse(s, true), 90, 1e-12);
  // Now the offset is (-10, -10), up and to the left, which gives -135 degrees, or -0.75 pi in
  // radians when the flag is left out.
  place(0, 0, 0, 10);
  EXPECT_NEAR(GxAngle::angleBetweenMouse(s, true), -135, 1e-12);
  EXPECT_NEAR(GxAngle::angleBetweenMouse(s), -0.75 * M_PI, 1e-12);
}

TEST_F(MouseMathTest, MoveAndAccelerateTowardsMouse) {
  auto s = sprite(0, 0);
  place(0, 0, 100, 14);  // 100.97 pixels away
  double a = std::atan2(14, 100);
  // A time in milliseconds takes the place of the speed of 60. The distance is truncated to 100
  // before the division, so the speed is 200; the full 100.97 would give about 202 and fail here.
  GxVelocity::moveTowardsMouse(s, 60, 500);  // arrives in 0.5 s: 100 / 0.5
  EXPECT_NEAR(s->velocity->x, std::cos(a) * 200, 1e-9);
  EXPECT_NEAR(s->velocity->y, std::sin(a) * 200, 1e-9);
  GxVelocity::moveTowardsMouse(s);  // default speed 60
  EXPECT_NEAR(s->velocity->x, std::cos(a) * 60, 1e-9);

  place(0, 0, 0, 50);  // straight down
  // Starts with some velocity to show that accelerating towards the mouse clears it first.
  s->velocity->set(7, 7);
  GxVelocity::accelerateTowardsMouse(s, 100, 200);
  EXPECT_EQ(s->velocity->x, 0);
  EXPECT_EQ(s->velocity->y, 0);
  // The cosine of a right angle is not exactly zero in floating point, hence a tolerance here,
  // while the cleared velocity above is compared exactly.
  EXPECT_NEAR(s->acceleration->x, 0, 1e-9);
  EXPECT_NEAR(s->acceleration->y, 100, 1e-9);
  // The top speed is split along the direction like the acceleration, so all 200 goes to y and x
  // gets about 0.
  EXPECT_NEAR(s->maxVelocity->x, 0, 1e-9);
  EXPECT_NEAR(s->maxVelocity->y, 200, 1e-9);
}

TEST_F(MouseMathTest, ByNameWithDefaultsAndMissingObjects) {
  auto s = sprite(0, 0);
  place(0, 0, 30, 40);
  EXPECT_EQ(byName("gx.math.GxMath", "distanceToMouse", {rt::Value(s)}), rt::Value(50));
  // The distance is exactly 50 and the flag is left out, so the default must exclude the limit.
  EXPECT_EQ(byName("gx.math.GxMath", "isDistanceToMouseWithin", {rt::Value(s), rt::Value(50)}), rt::Value(false));
  EXPECT_EQ(byName("gx.math.GxMath", "mouseInGxRect", {rt::Value(true), rt::Value()}), rt::Value(true));
  EXPECT_EQ(byName("gx.math.GxAngle", "angleBetweenMouse", {rt::Value()}), rt::Value(0));
  byName("gx.math.GxVelocity", "moveTowardsMouse", {rt::Value(s)});
  EXPECT_NEAR(s->velocity->x, 36, 1e-9);  // 60 along (3, 4) / 5
  byName("gx.math.GxVelocity", "accelerateTowardsMouse", {rt::Value(s), rt::Value(10), rt::Value(20)});
  // The acceleration of 10 runs along (30, 40) / 50, so y gets 8.
  EXPECT_NEAR(s->acceleration->y, 8, 1e-9);
  // A missing sprite raises instead of being read.
  EXPECT_THROW(byName("gx.math.GxMath", "distanceToMouse", {rt::Value()}), rt::Error);
  EXPECT_THROW(byName("gx.math.GxVelocity", "moveTowardsMouse", {rt::Value()}), rt::Error);
}

TEST_F(MouseMathTest, NoMouseRaisesUnlessNothingIsAsked) {
  // GxG::mouse is shared by the whole facade, so it is kept here and put back at the end. The
  // checks are EXPECT ones, which carry on after a failure; an ASSERT would return early and skip
  // the restore.
  rt::Ref<gx::GxMouse> saved = GxG::mouse;
  GxG::mouse = nullptr;
  // A null rectangle or sprite settles the answer before the mouse is needed. The calls below must
  // read the mouse and so raise.
  EXPECT_TRUE(GxMath::mouseInGxRect(false, nullptr));
  EXPECT_EQ(GxAngle::angleBetweenMouse(nullptr), 0);
  EXPECT_THROW(GxMath::mouseInGxRect(false, rt::New<gx::GxRect>(0, 0, 1, 1)), rt::Error);
  EXPECT_THROW(GxMath::distanceToMouse(sprite(0, 0)), rt::Error);
  GxG::mouse = saved;
}

// The touch forms share the mouse's path: the same screen point gives the
// same answers.
TEST_F(MouseMathTest, TouchFormsAgreeWithTheMouseOnesAndWorkByName) {
  auto s = sprite(0, 0);
  auto touch = rt::New<gx::GxTouch>(30, 40, 7);  // stage (30, 40): screen (30, 40) at scale 1
  // Everything below relies on the touch and the mouse being at one screen point, so the test
  // stops here if they are not.
  ASSERT_EQ(touch->screenX, 30);
  ASSERT_EQ(touch->screenY, 40);
  place(0, 0, 30, 40);
  EXPECT_EQ(gx::distanceToTouch(s, touch), 50);
  EXPECT_FALSE(gx::isDistanceToTouchWithin(s, touch, 50));
  EXPECT_TRUE(gx::isDistanceToTouchWithin(s, touch, 50, true));
  // An origin and a position off the axes make a difference between the two forms show. The angles
  // are compared exactly, not within a tolerance.
  auto off = sprite(10, -20, 5, 5);
  EXPECT_EQ(gx::angleBetweenTouch(off, touch, true), GxAngle::angleBetweenMouse(off, true));
  EXPECT_EQ(gx::angleBetweenTouch(off, touch), GxAngle::angleBetweenMouse(off));
  // The time again replaces the speed: 50 pixels in 1000 ms is 50 per second, of which 30 / 50
  // goes to x, giving 30.
  gx::moveTowardsTouch(s, touch, 60, 1000);  // 50 pixels in one second
  EXPECT_NEAR(std::hypot(s->velocity->x, s->velocity->y), 50, 1e-9);
  EXPECT_NEAR(s->velocity->x, 30, 1e-9);
  gx::accelerateTowardsTouch(s, touch, 10, 20);
  // 10 along (30, 40) / 50 is 6 across and 8 down.
  EXPECT_NEAR(s->acceleration->x, 6, 1e-9);
  EXPECT_NEAR(s->acceleration->y, 8, 1e-9);

  auto t = rt::Value(touch);
  // A fresh sprite, as s already carries the velocity and acceleration set above, which could hide
  // a call by name that does nothing.
  auto b = sprite(0, 0);
  EXPECT_EQ(byName("gx.math.GxMath", "distanceToTouch", {rt::Value(b), t}), rt::Value(50));
  EXPECT_EQ(byName("gx.math.GxMath", "isDistanceToTouchWithin", {rt::Value(b), t, rt::Value(50)}), rt::Value(false));
  EXPECT_EQ(byName("gx.math.GxMath", "isDistanceToTouchWithin", {rt::Value(b), t, rt::Value(50), rt::Value(true)}),
            rt::Value(true));
  EXPECT_EQ(byName("gx.math.GxAngle", "angleBetweenTouch", {rt::Value(b), t, rt::Value(true)}),
            rt::Value(GxAngle::angleBetweenMouse(b, true)));
  byName("gx.math.GxVelocity", "moveTowardsTouch", {rt::Value(b), t});
  EXPECT_NEAR(b->velocity->x, 36, 1e-9);  // the default speed 60 along (3, 4) / 5
  byName("gx.math.GxVelocity", "accelerateTowardsTouch", {rt::Value(b), t, rt::Value(10), rt::Value(20)});
  EXPECT_NEAR(b->acceleration->y, 8, 1e-9);

  // A touch is required: a null one raises, whatever else is given.
  const rt::Value no;
  // Each call gets a real sprite and valid numbers, so only the null touch can be the reason it
  // raises.
  const struct {
    const char* cls;
    const char* name;
    std::vector<rt::Value> args;
  } calls[] = {{"gx.math.GxMath", "distanceToTouch", {rt::Value(b), no}},
               {"gx.math.GxMath", "isDistanceToTouchWithin", {rt::Value(b), no, rt::Value(50)}},
               {"gx.math.GxAngle", "angleBetweenTouch", {rt::Value(b), no}},
               {"gx.math.GxVelocity", "moveTowardsTouch", {rt::Value(b), no}},
               {"gx.math.GxVelocity", "accelerateTowardsTouch", {rt::Value(b), no, rt::Value(10), rt::Value(20)}}};
  for (const auto& c : calls) {
    // EXPECT_THROW would check only the type. Catching the error by hand also lets the text be
    // checked: it has to mention "touch", so an error about something else does not pass.
    try {
      rt::call(rt::getStatic(rt::resolveClass(c.cls), c.name), rt::Args(c.args));
      // Reached only when the call returned without raising.
      ADD_FAILURE() << c.name << " took a null touch";
    } catch (const rt::Error& e) {
      EXPECT_NE(e.value().toString().find("touch"), std::string::npos) << c.name << ": " << e.value().toString();
    }
  }
}

}  // namespace
}  // namespace gxtest
