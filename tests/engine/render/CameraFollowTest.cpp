// Following a target: the dead zone of each style, the scroll target, the
// smoothing per update, the lead of a moving sprite, scroll bounds and
// focusing on a point.
#include <gtest/gtest.h>

#include <optional>

#include "CameraFixture.h"
#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/render/access/GxCameraAccess.h"

namespace gxtest {
namespace {

using gx::GxCamera;
using gx::GxCameraFollowStyle;
using gx::GxG;
using Style = GxCameraFollowStyle;

using CameraFollow = CameraTest;

// The default size is behind many numbers below. Locking on centres 10 by 20 in 640 by 360, which
// gives x = (640 - 10) / 2 = 315 and y = (360 - 20) / 2 - 20 / 4 = 165.
rt::Ref<gx::GxObject> target(double x, double y, double w = 10, double h = 20) {
  return rt::New<gx::GxObject>(x, y, w, h);
}

TEST_F(CameraFollow, DeadZonePerStyle) {
  struct Row {
    Style style;
    bool none;
    double x, y, w, h;
  };
  // The PLATFORMER zone is an eighth of the width by a third of the height, 80 by 120, centred and
  // then raised by a quarter of its height: 120 - 30 = 90. The two TOPDOWN zones are centred
  // squares with sides of a quarter and an eighth of 640.
  const Row rows[] = {
      {Style::LOCKON, false, 315, 165, 10, 20},
      {Style::PLATFORMER, false, 280, 90, 80, 120},
      {Style::TOPDOWN, false, 240, 100, 160, 160},
      {Style::TOPDOWN_TIGHT, false, 280, 140, 80, 80},
      {Style::SCREEN_BY_SCREEN, false, 0, 0, 640, 360},
      {Style::NO_DEAD_ZONE, true, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.style));
    auto cam = rt::New<GxCamera>();
    cam->follow(target(0, 0), r.style);
    ASSERT_TRUE(cam->style.has_value());
    EXPECT_EQ(*cam->style, r.style);
    // NO_DEAD_ZONE leaves the rectangle null, so the zeros in its row are never compared.
    if (r.none) {
      EXPECT_FALSE(cam->deadzone);
      continue;
    }
    ASSERT_TRUE(cam->deadzone);
    EXPECT_DOUBLE_EQ(cam->deadzone->x, r.x);
    EXPECT_DOUBLE_EQ(cam->deadzone->y, r.y);
    EXPECT_DOUBLE_EQ(cam->deadzone->width, r.w);
    EXPECT_DOUBLE_EQ(cam->deadzone->height, r.h);
  }
}

TEST_F(CameraFollow, LockOnWithoutTargetCentresAZeroZone) {
  auto cam = rt::New<GxCamera>();
  cam->follow(nullptr);
  ASSERT_TRUE(cam->deadzone);
  // With no target there is no size to subtract, so the zone sits at the centre of the view, 640 /
  // 2 and 360 / 2.
  EXPECT_DOUBLE_EQ(cam->deadzone->x, 320);
  EXPECT_DOUBLE_EQ(cam->deadzone->y, 180);
  cam->update(1 / 120.0);  // no target: nothing followed
  EXPECT_DOUBLE_EQ(cam->scroll->x, 0);
}

TEST_F(CameraFollow, LockOnJumpsToTheTargetWithTheDefaultLerp) {
  auto cam = rt::New<GxCamera>();
  auto t = target(1000, 500);
  cam->follow(t);
  EXPECT_DOUBLE_EQ(cam->followLerp, 0.5);
  cam->update(1 / 120.0);
  // One update covers the whole way: 1000 - 315 = 685 and 500 - 165 = 335. At 120 updates per
  // second the default lerp of 0.5 amounts to a full step.
  EXPECT_DOUBLE_EQ(cam->scroll->x, 685);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 335);
  // The target sits a quarter of its height above the centre.
  EXPECT_DOUBLE_EQ(t->y + t->height / 2 - cam->scroll->y, 180 - 20 * 0.25);
}

TEST_F(CameraFollow, LerpMovesAFixedFractionPerUpdate) {
  struct Case {
    int rate;
    double lerp;
    double expected[3];
  };
  // The fraction moved per update is lerp * rate / 60. At 120 Hz a lerp of 0.1 closes 0.2 of the
  // remaining distance: 20, then 20 + 16 = 36, then 36 + 12.8 = 48.8. At 60 Hz it closes 0.1: 10,
  // 19, 27.1. The stored 0.5 gives 0.5 * 2 = 1, a jump.
  const Case cases[] = {
      {120, 0.1, {20, 36, 48.8}},
      {60, 0.1, {10, 19, 27.1}},
      {120, 1, {100, 100, 100}},  // stored as 0.5: jumps
      {120, -1, {0, 0, 0}},       // stored as 0: stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.rate) + " Hz, lerp " + std::to_string(k.lerp));
    GxG::updateFramerate = k.rate;
    auto cam = rt::New<GxCamera>();
    // Scroll target (100, 0): the target's left edge 315 pixels further.
    cam->follow(target(415, 165), Style::LOCKON, k.lerp);
    for (double e : k.expected) {
      cam->update(0.25);  // the elapsed time does not enter
      EXPECT_NEAR(cam->scroll->x, e, 1e-9);
      EXPECT_DOUBLE_EQ(cam->scroll->y, 0);
    }
  }
  // The loop leaves the rate at that of its last row, so it is set explicitly here; the cap of 0.5
  // checked below belongs to 120 Hz.
  GxG::updateFramerate = 120;
  auto cam = rt::New<GxCamera>();
  cam->follow(target(415, 165), Style::LOCKON, 1);
  EXPECT_DOUBLE_EQ(cam->followLerp, 0.5);
}

TEST_F(CameraFollow, ZeroLerpStillObeysTheBounds) {
  auto cam = rt::New<GxCamera>();
  cam->follow(target(415, 165), Style::LOCKON, -1);
  EXPECT_DOUBLE_EQ(cam->followLerp, 0);
  // A nullopt side is left unbounded, so only the minimum x applies here.
  cam->setScrollBounds(50.0, std::nullopt, std::nullopt, std::nullopt);
  cam->update(1 / 120.0);
  // The lerp of 0 moves nothing, yet the minimum lifts the scroll from 0 to 50. The wanted
  // position of 100 is still worked out and kept in _scrollTarget.
  EXPECT_DOUBLE_EQ(cam->scroll->x, 50);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollTarget(*cam)->x, 100);
}

TEST_F(CameraFollow, NoDeadZoneCentresTheMidpointIgnoringTheLerp) {
  auto cam = rt::New<GxCamera>();
  cam->targetOffset->set(5, -10);
  // A lerp of 0.01 would cover only a fiftieth of the way per update, so reaching the full
  // position at once shows that it is not used.
  cam->follow(target(1000, 500), Style::NO_DEAD_ZONE, 0.01);
  cam->update(1 / 120.0);
  // Midpoint (1005, 510) + (5, -10), minus half the view.
  EXPECT_DOUBLE_EQ(cam->scroll->x, 1010 - 320);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 500 - 180);
}

TEST_F(CameraFollow, ScreenByScreenStepsOneScreenAtTheEdge) {
  auto cam = rt::New<GxCamera>();
  // The target is 10 wide, so at 639 its right edge is already past the screen. The view stays all
  // the same: the target's x alone decides, and the step comes at exactly 640.
  auto t = target(639, 100);
  cam->follow(t, Style::SCREEN_BY_SCREEN);
  cam->update(1 / 120.0);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 0);
  t->set_x(640);
  cam->update(1 / 120.0);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 640);
  t->set_y(360);
  cam->update(1 / 120.0);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 360);
  // One pixel back over the edge returns a whole screen, from 640 to 0.
  t->set_x(639);
  cam->update(1 / 120.0);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 0);
}

TEST_F(CameraFollow, LeadRunsAheadOfAMovingSprite) {
  auto cam = rt::New<GxCamera>();
  auto s = rt::New<gx::GxSprite>(100, 100);
  cam->followLead->set(2, 0);
  cam->follow(s);
  // Each update comes before the move, so the next one sees a change of 10 pixels since the last
  // recorded position. The update after the loop sees the final move, and the lead adds 10 * 2 =
  // 20.
  for (int i = 0; i < 5; ++i) {
    cam->update(1 / 120.0);
    s->set_x(s->x + 10);
  }
  cam->update(1 / 120.0);
  // Locked on, plus two updates' worth of movement ahead.
  EXPECT_DOUBLE_EQ(cam->scroll->x, s->x - cam->deadzone->x + 20);
  // Plain objects get no lead.
  auto plain = rt::New<GxCamera>();
  auto o = target(100, 100);
  plain->followLead->set(2, 0);
  plain->follow(o);
  plain->update(1 / 120.0);
  o->set_x(110);
  plain->update(1 / 120.0);
  // The object moved 10 pixels too, but the scroll is the plain locked-on position, 110 - 315 =
  // -205, and no last position is recorded.
  EXPECT_DOUBLE_EQ(plain->scroll->x, 110 - 315);
  EXPECT_FALSE(CameraAccess::_lastTargetPosition(*plain));
}

TEST_F(CameraFollow, BoundsWidenWithTheZoom) {
  auto cam = rt::New<GxCamera>();
  // At zoom 4 the view shows 640 / 4 = 160 pixels, which hides (640 - 160) / 2 = 240 on each side.
  // The limits widen by that margin: 0 - 240 = -240 at the low end and 1280 - 640 + 240 = 880 at
  // the high end.
  cam->set_zoom(4);
  cam->setScrollBounds(0.0, 1280.0, std::nullopt, std::nullopt);
  cam->scroll->set(-1000, -5000);
  cam->updateScroll();
  EXPECT_DOUBLE_EQ(cam->scroll->x, -240);
  EXPECT_DOUBLE_EQ(cam->scroll->y, -5000);  // no bound on y
  cam->scroll->set_x(5000);
  cam->updateScroll();
  EXPECT_DOUBLE_EQ(cam->scroll->x, 880);
  cam->scroll->set_x(300);
  cam->updateScroll();
  EXPECT_DOUBLE_EQ(cam->scroll->x, 300);
}

TEST_F(CameraFollow, CrossedBoundsLetTheUpperWin) {
  auto cam = rt::New<GxCamera>();
  // The minimum is applied first and the maximum after it, so the maximum wins where both cannot
  // hold. On y the bounds are in order, but their span of 100 is shorter than the 360 pixel view,
  // which has the same result. The scroll is corrected inside this call, without an update.
  cam->setScrollBounds(100.0, 50.0, 0.0, 100.0);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 50 - 640);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 100 - 360);
}

TEST_F(CameraFollow, BoundsFromARectangle) {
  auto cam = rt::New<GxCamera>();
  // The maximum is origin plus size, 10 + 1000 and 20 + 800. The last argument also writes the
  // rectangle to GxG::worldBounds.
  cam->setScrollBoundsRect(10, 20, 1000, 800, true);
  EXPECT_EQ(cam->minScrollX, 10);
  EXPECT_EQ(cam->maxScrollX, 1010);
  EXPECT_EQ(cam->minScrollY, 20);
  EXPECT_EQ(cam->maxScrollY, 820);
  EXPECT_DOUBLE_EQ(GxG::worldBounds->width, 1000);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 10);
}

TEST_F(CameraFollow, FocusOnCentresAPointAndReleasesAWeakOne) {
  auto cam = rt::New<GxCamera>();
  rt::Ref<gx::GxPoint> p = gx::GxPoint::weak(500, 300);
  cam->focusOn(p);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 180);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 120);
  // focusOn hands a weak point back to the pool, so callers must not use it afterwards. A point
  // from get() stays with its owner.
  EXPECT_TRUE(PointAccess::_inPool(*p));
  rt::Ref<gx::GxPoint> kept = gx::GxPoint::get(0, 0);
  cam->focusOn(kept);
  EXPECT_FALSE(PointAccess::_inPool(*kept));
}

TEST_F(CameraFollow, SnapToTargetSkipsTheSmoothing) {
  auto cam = rt::New<GxCamera>();
  cam->follow(target(415, 265), Style::LOCKON, 0.01);
  // With a lerp of 0.01 an update would move 2 of the 100 pixels; this call goes the whole way,
  // 415 - 315 and 265 - 165, with no update at all.
  cam->snapToTarget();
  EXPECT_DOUBLE_EQ(cam->scroll->x, 100);
  EXPECT_DOUBLE_EQ(cam->scroll->y, 100);
}

TEST_F(CameraFollow, ContainsPointInScreenCoordinates) {
  auto cam = rt::New<GxCamera>();
  cam->set_zoom(2);  // view (160, 90) to (480, 270)
  auto p = gx::GxPoint::get(150, 100);
  EXPECT_FALSE(cam->containsPoint(p));
  // A width of 11 takes the right edge to 161, just past the view's left edge at 160. The far
  // edges are exclusive: x = 480 is outside, while (479, 269) is inside.
  EXPECT_TRUE(cam->containsPoint(p, 11, 0));
  p->set(480, 100);
  EXPECT_FALSE(cam->containsPoint(p));
  p->set(479, 269);
  EXPECT_TRUE(cam->containsPoint(p));
}

TEST_F(CameraFollow, CopyFromTakesBoundsTargetAndDeadZone) {
  auto a = rt::New<GxCamera>();
  a->setScrollBounds(0.0, 2000.0, 0.0, 1000.0);
  a->follow(target(0, 0), Style::TOPDOWN, 0.1);
  auto b = rt::New<GxCamera>();
  EXPECT_EQ(b->copyFrom(a), b.get());
  EXPECT_EQ(b->maxScrollX, 2000);
  EXPECT_EQ(b->target, a->target);
  ASSERT_TRUE(b->deadzone);
  // The target is shared, but the dead zone is a separate rectangle, so changing one camera's zone
  // does not alter the other's.
  EXPECT_NE(b->deadzone, a->deadzone);
  EXPECT_DOUBLE_EQ(b->deadzone->width, 160);
  EXPECT_FALSE(b->style.has_value());  // style and lerp stay
  EXPECT_DOUBLE_EQ(b->followLerp, 0.5);
  a->follow(a->target, Style::NO_DEAD_ZONE);
  // A null dead zone is copied as well and replaces the rectangle taken by the earlier copy.
  b->copyFrom(a);
  EXPECT_FALSE(b->deadzone);
}

}  // namespace
}  // namespace gxtest
