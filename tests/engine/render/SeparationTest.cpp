// Collision separation: the overlap along each axis with its limit, the
// pushing apart and the velocity exchange, the carrying by a moving
// platform, the touching flags alone, the tilemap hand-off and destroyed
// objects.
#include <string>

#include "engine/render/GxBaseTilemap.h"
#include "engine/render/GxObject.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"

using gx::GxObject;
using rt::Ref;
using rt::Value;

namespace {

class Separation : public gxtest::RenderTest {};

// An object that moved from (lastX, lastY) to (x, y) in the last update.
Ref<GxObject> moved(double lastX, double x, double width, double lastY = 0, double y = 0, double height = 10) {
  auto o = rt::New<GxObject>(x, y, width, height);
  o->last->set(lastX, lastY);
  return o;
}

// A tilemap that records the hand-off and answers through the callback.
class RecordingTilemap : public gx::GxBaseTilemap {
  GX_CLASS(RecordingTilemap, gx::GxBaseTilemap)
 public:
  GxObject* gotObject = nullptr;
  bool gotFlip = false;
  Value gotCallback;
  int calls = 0;
  bool overlapsWithCallback(const Ref<GxObject>& object, const Value& callback, bool flip,
                            const Ref<gx::GxPoint>&) override {
    ++calls;
    gotObject = object.get(), gotFlip = flip, gotCallback = callback;
    return true;
  }
};

}  // namespace

GX_DEFINE_CLASS(RecordingTilemap, "fx.RecordingTilemap") {}

TEST_F(Separation, AlongXTheMoverIsPushedBackWithinTheLimit) {
  struct Side {
    double lastX, x, width;
    bool immovable = false;
    int32_t allow = GxObject::ANY;
    double mass = 1, velocity = 0, elasticity = 0;
  };
  struct Row {
    const char* what;
    Side a, b;
    bool separated;
    double ax, bx, av, bv;
    int32_t at, bt;
  };
  const int32_t L = GxObject::LEFT, R = GxObject::RIGHT;
  const Side wall{12, 12, 10, true};
  const Row rows[] = {
      {"into a wall", {30, 21, 8, false, GxObject::ANY, 1, -900}, wall, true, 22, 12, 0, 0, L, R},
      {"already deep inside", {13, 12, 8}, wall, false, 12, 12, 0, 0, 0, 0},
      {"two immovable", {30, 21, 8, true}, wall, false, 21, 12, 0, 0, 0, 0},
      {"equal deltas", {30, 21, 8}, {25, 16, 10}, false, 21, 16, 0, 0, 0, 0},
      {"mover may not touch left", {30, 21, 8, false, GxObject::ANY & ~L}, wall, false, 21, 12, 0, 0, 0, 0},
      {"wall may not touch right", {30, 21, 8}, {12, 12, 10, true, L}, false, 21, 12, 0, 0, 0, 0},
      {"masses 1 and 4", {0, 5, 8, false, GxObject::ANY, 1, 8}, {10, 10, 10, false, GxObject::ANY, 4, 0}, true,
       3.5, 11.5, 2, 2, R, L},
      {"elastic", {0, 5, 8, false, GxObject::ANY, 1, 8, 1}, {10, 10, 10, false, GxObject::ANY, 4, 0, 1}, true,
       3.5, 11.5, 0, 4, R, L},
  };
  for (const Row& r : rows) {
    auto a = moved(r.a.lastX, r.a.x, r.a.width), b = moved(r.b.lastX, r.b.x, r.b.width);
    for (auto [o, s] : {std::pair{a.get(), &r.a}, std::pair{b.get(), &r.b}}) {
      o->set_immovable(s->immovable);
      o->allowCollisions = s->allow;
      o->mass = s->mass;
      o->elasticity = s->elasticity;
      o->velocity->set_x(s->velocity);
    }
    EXPECT_EQ(GxObject::separateX(a, b), r.separated) << r.what;
    EXPECT_EQ(a->x, r.ax) << r.what;
    EXPECT_EQ(b->x, r.bx) << r.what;
    if (r.separated) {
      EXPECT_EQ(a->velocity->x, r.av) << r.what;
      EXPECT_EQ(b->velocity->x, r.bv) << r.what;
    }
    EXPECT_EQ(a->touching, r.at) << r.what;
    EXPECT_EQ(b->touching, r.bt) << r.what;
  }
}

TEST_F(Separation, TheOverlapIsSignedAndItsLimitReadsTheBiasByName) {
  auto wall = moved(12, 12, 10);
  wall->set_immovable(true);
  EXPECT_EQ(GxObject::computeOverlapX(moved(30, 21, 8), wall), -1);
  EXPECT_EQ(GxObject::computeOverlapX(moved(0, 5, 8), moved(10, 10, 10)), 3);
  // Deep inside: an overlap of 10 over the limit 1 + 0 + 4, and no limit
  // without the check.
  EXPECT_EQ(GxObject::computeOverlapX(moved(13, 12, 8), wall), 0);
  EXPECT_EQ(GxObject::computeOverlapX(moved(13, 12, 8), wall, false), -10);
  const Value cls = rt::classValueOf<GxObject>();
  rt::setStatic(cls, "SEPARATE_BIAS", Value(9));
  auto deep = moved(13, 12, 8);
  EXPECT_TRUE(GxObject::separateX(deep, wall));
  EXPECT_EQ(deep->x, 22);
  rt::setStatic(cls, "SEPARATE_BIAS", Value(4));
  // By name, with the check as the default.
  EXPECT_EQ(rt::call(rt::getStatic(cls, "computeOverlapX"), {Value(moved(13, 12, 8)), Value(wall)}), Value(0));
}

TEST_F(Separation, AnObjectLandingOnAMovingPlatformIsCarried) {
  struct Row {
    const char* what;
    bool platformFirst, platformMoves, platformActive, platformImmovable;
    double lastY, y;  // the object's fall (or rise)
    double x, objectY;
  };
  const Row rows[] = {
      {"lands", false, true, true, true, 0, 5, 53, 2},
      {"lands, platform first", true, true, true, true, 0, 5, 53, 2},
      {"platform does not move", false, false, true, true, 0, 5, 50, 2},
      {"platform inactive", false, true, false, true, 0, 5, 50, 2},
      {"rises into it from below", false, true, true, true, 25, 21, 50, 22},
      {"both movable", false, true, true, false, 0, 5, 50, 3.5},
  };
  for (const Row& r : rows) {
    auto object = moved(50, 50, 10, r.lastY, r.y);
    auto platform = moved(37, 40, 40, 12, 12);  // 3 to the right in this update
    platform->set_immovable(r.platformImmovable);
    platform->set_moves(r.platformMoves);
    platform->set_active(r.platformActive);
    EXPECT_TRUE(r.platformFirst ? GxObject::separateY(platform, object) : GxObject::separateY(object, platform))
        << r.what;
    EXPECT_EQ(object->x, r.x) << r.what;
    EXPECT_EQ(object->y, r.objectY) << r.what;
  }
}

TEST_F(Separation, SeparateRunsYOnTheCorrectedX) {
  // Moving right and down into a wall's top-left corner: x alone pushes the
  // mover out, so y finds nothing left.
  auto wall = moved(20, 20, 10, 20, 20);
  wall->set_immovable(true);
  auto mover = moved(5, 12, 10, 14, 17);
  EXPECT_TRUE(GxObject::separate(mover, wall));
  EXPECT_EQ(mover->x, 10);
  EXPECT_EQ(mover->y, 17);
  EXPECT_EQ(mover->touching, GxObject::RIGHT);
  // Without the x step, y would have separated the same pair.
  auto alone = moved(5, 12, 10, 14, 17);
  EXPECT_TRUE(GxObject::separateY(alone, wall));
  EXPECT_EQ(alone->y, 10);
  EXPECT_EQ(alone->touching, GxObject::DOWN);
}

TEST_F(Separation, TouchingFlagsAloneHaveNoLimitAndMoveNothing) {
  auto wall = moved(12, 12, 10);
  wall->set_immovable(true);
  auto deep = moved(13, 12, 8);
  deep->set_immovable(true);  // no immovable test either
  EXPECT_TRUE(GxObject::updateTouchingFlags(deep, wall));
  EXPECT_EQ(deep->x, 12);
  EXPECT_EQ(deep->touching, GxObject::LEFT);
  EXPECT_EQ(wall->touching, GxObject::RIGHT);
  EXPECT_FALSE(GxObject::updateTouchingFlags(moved(0, 0, 8), wall));
}

TEST_F(Separation, ATilemapOnEitherSideGetsTheWork) {
  auto map = rt::New<RecordingTilemap>();
  map->set_immovable(false);
  map->setSize(100, 100);
  auto object = moved(0, 5, 10);
  EXPECT_EQ(map->gxType, 3);
  EXPECT_TRUE(GxObject::separateX(object, map));
  EXPECT_EQ(map->gotObject, object.get());
  EXPECT_TRUE(map->gotFlip);  // the tilemap was the second object
  // The callback is the class operation itself.
  auto wall = moved(12, 12, 10);
  wall->set_immovable(true);
  EXPECT_EQ(rt::call(map->gotCallback, {Value(moved(30, 21, 8)), Value(wall)}), Value(true));
  EXPECT_TRUE(GxObject::updateTouchingFlagsY(map, object));
  EXPECT_FALSE(map->gotFlip);
  map->calls = 0;
  EXPECT_TRUE(GxObject::separate(map, object));
  EXPECT_EQ(map->calls, 2);
  // Two immovable objects are refused before the hand-off.
  map->set_immovable(true);
  object->set_immovable(true);
  EXPECT_FALSE(GxObject::separateX(map, object));
  EXPECT_EQ(map->calls, 2);
  // The base itself cannot do the work.
  auto base = rt::New<gx::GxBaseTilemap>();
  try {
    GxObject::separateX(moved(0, 5, 10), base);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value(), Value("overlapsWithCallback must be implemented"));
  }
}

TEST_F(Separation, DestroyedObjectsTakePartInNothing) {
  auto wall = moved(12, 12, 10);
  wall->set_immovable(true);
  auto mover = moved(30, 21, 8);
  mover->destroy();
  EXPECT_FALSE(GxObject::separate(mover, wall));
  EXPECT_FALSE(GxObject::separate(wall, mover));
  EXPECT_FALSE(GxObject::updateTouchingFlags(mover, wall));
  EXPECT_EQ(GxObject::computeOverlapX(wall, mover), 0);
  EXPECT_EQ(GxObject::computeOverlapY(mover, wall), 0);
  EXPECT_EQ(wall->touching, GxObject::NONE);
  EXPECT_FALSE(GxObject::separate(nullptr, wall));
  // A killed object keeps its motion points and is separated as before.
  auto killed = moved(30, 21, 8);
  killed->kill();
  EXPECT_TRUE(GxObject::separate(killed, wall));
  EXPECT_EQ(killed->x, 22);
}
