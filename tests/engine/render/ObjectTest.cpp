// Positioned objects: the half-step motion, screen positions, the screen and
// overlap tests, and the small state operations.
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxObject.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxObjectAccess.h"

using gxtest::PointAccess;

using gx::GxObject;
using gx::GxPoint;
using gxtest::ObjectAccess;
using rt::Ref;
using rt::Value;

namespace {

// Logs the accessors the motion step calls, in order.
class SetterLog : public GxObject {
  GX_CLASS(SetterLog, GxObject)
 public:
  std::vector<std::string> calls;
  double set_x(double v) override {
    // Each override logs first and then hands on to the base setter, so the object still moves as
    // a plain one would.
    calls.push_back("x");
    return GxObject::set_x(v);
  }
  double set_y(double v) override {
    calls.push_back("y");
    return GxObject::set_y(v);
  }
  double set_angle(double v) override {
    calls.push_back("angle");
    return GxObject::set_angle(v);
  }
};

// A tilemap stand-in: records what an object hands it.
class FakeTilemap : public GxObject {
  GX_CLASS(FakeTilemap, GxObject)
 public:
  double gotX = 0, gotY = 0;
  GxBasic* gotObject = nullptr;
  bool answer = true;
  void initVars() override {
    GxObject::initVars();
    // Set after the base has run, so its own initialisation cannot overwrite the kind. The kind is
    // how a plain object can tell that the other side is a tilemap.
    gxType = KIND_TILEMAP;
  }
  bool overlaps(const Ref<GxBasic>& o, bool, Ref<gx::GxCamera>) override {
    gotObject = o.get();
    return answer;
  }
  bool overlapsAt(double x0, double y0, const Ref<GxBasic>& o, bool, Ref<gx::GxCamera>) override {
    // The position is recorded here only; a call to overlaps leaves gotX and gotY as they were.
    gotX = x0, gotY = y0, gotObject = o.get();
    return answer;
  }
};

class Objects : public gxtest::RenderTest {};

Ref<GxObject> box(double x, double y, double w = 10, double h = 10) { return rt::New<GxObject>(x, y, w, h); }

}  // namespace

GX_DEFINE_CLASS(SetterLog, "fx.SetterLog") {}
GX_DEFINE_CLASS(FakeTilemap, "fx.FakeTilemap") {}

// The position moves by the mean of the velocities before and after the step. In the first row 20
// falls by 40 * 0.1 to 16, and the mean of 18 over 0.1 gives 1.8. In the bounded row 80 would rise
// to 180 but is held at 60, so the mean is 70 and the move 7.
TEST_F(Objects, MotionIsTheHalfStepOfEachAxis) {
  struct Row {
    double v, a, drag, max, vAfter, xAfter;
  };
  const Row rows[] = {
      {20, -40, 1000, 10000, 16, 1.8},  // acceleration wins over drag
      {-10, 0, 60, 10000, -4, -0.7},    {4, 0, 60, 10000, 0, 0.2},  // drag never crosses 0
      {80, 1000, 0, 60, 60, 7},         {80, 1000, 0, 0, 180, 13},  // max 0: no bound
      {-80, -1000, 0, 60, -60, -7},
  };
  for (const Row& r : rows) {
    auto o = box(0, 0);
    o->velocity->set_x(r.v);
    o->acceleration->set_x(r.a);
    o->drag->set_x(r.drag);
    o->maxVelocity->set_x(r.max);
    o->update(0.1);
    EXPECT_NEAR(o->velocity->x, r.vAfter, 1e-9) << r.v << " " << r.a;
    EXPECT_NEAR(o->x, r.xAfter, 1e-9) << r.v << " " << r.a;
    EXPECT_EQ(o->y, 0);
    o->destroy();
  }

  auto o = box(0, 0);
  o->acceleration->set_x(100);
  o->update(0.1);
  o->update(0.1);
  // The velocity goes 0, 10, 20, so the two steps have means of 5 and 15. Stepping with only the
  // new velocity would give 1 + 2 = 3.
  EXPECT_EQ(o->x, 2.0);  // 0.5 + 1.5, exactly

  o->angularAcceleration = 90;
  o->update(0.5);
  EXPECT_DOUBLE_EQ(o->angularVelocity, 45);
  // The angle follows the same rule: the mean of 0 and 45 is 22.5, and half a second of that is
  // 11.25.
  EXPECT_DOUBLE_EQ(o->angle, 11.25);
}

TEST_F(Objects, MotionWritesAngleThenXThenYThroughTheSetters) {
  auto o = rt::New<SetterLog>();
  // Drops whatever construction may have logged, so that only the update's own calls are compared.
  o->calls.clear();
  o->velocity->set(1, 1);
  o->angularVelocity = 1;
  o->update(0.1);
  EXPECT_EQ(o->calls, (std::vector<std::string>{"angle", "x", "y"}));
}

TEST_F(Objects, WithoutMovesOnlyLastAndTouchingChange) {
  auto o = box(3, 4);
  o->velocity->set(50, 50);
  o->angularVelocity = 10;
  o->touching = GxObject::LEFT;
  o->set_moves(false);
  // Moved away from the object's position, so the checks below can tell that the update really
  // copies the position into last.
  o->last->set(0, 0);
  o->update(0.1);
  EXPECT_EQ(o->last->x, 3);
  EXPECT_EQ(o->last->y, 4);
  // The update hands touching over to wasTouching before clearing it, and does so even when the
  // object does not move.
  EXPECT_EQ(o->wasTouching, GxObject::LEFT);
  EXPECT_EQ(o->touching, GxObject::NONE);
  EXPECT_EQ(o->x, 3);
  EXPECT_EQ(o->y, 4);
  EXPECT_EQ(o->angle, 0);
  EXPECT_EQ(o->velocity->x, 50);
  EXPECT_EQ(o->angularVelocity, 10);
}

TEST_F(Objects, ScreenPositionAppliesTheScrollFactor) {
  auto camera = gx::GxG::camera;
  camera->scroll->set(100.5, 40);
  auto o = box(10.7, 20.2);
  o->scrollFactor->set(0.5, 0);
  auto p = o->getScreenPosition();
  // 10.7 - 100.5 * 0.5 is -39.55; a factor of 0 leaves y untouched by the scroll of 40.
  EXPECT_NEAR(p->x, -39.55, 1e-9);
  EXPECT_NEAR(p->y, 20.2, 1e-9);
  // Rounded down before the scroll: the fractional scroll stays.
  o->pixelPerfectPosition = true;
  // Passing the point in has it filled again. Now x is 10 - 50.25 = -40.25.
  o->getScreenPosition(p);
  EXPECT_DOUBLE_EQ(p->x, -40.25);
  EXPECT_DOUBLE_EQ(p->y, 20);
  p->put();
}

TEST_F(Objects, EdgesNeitherOverlapNorCountAsOnScreen) {
  auto a = box(0, 0);
  struct Case {
    double x, y;
    bool overlaps;
  };
  for (Case c : {Case{10, 0, false}, Case{0, 10, false}, Case{-10, 0, false}, Case{9.5, 9.5, true}}) {
    // At 9.5 the boxes share half a pixel; at 10 they share only an edge. The form with true
    // compares in screen space and must agree with the world-space one.
    EXPECT_EQ(a->overlaps(box(c.x, c.y)), c.overlaps) << c.x << "," << c.y;
    EXPECT_EQ(a->overlaps(box(c.x, c.y), true), c.overlaps) << c.x << "," << c.y;
  }
  // On a 640 x 360 view: touching the view's edge from outside is off screen.
  for (Case c : {Case{-10, 0, false}, Case{640, 0, false}, Case{0, 360, false}, Case{0, -10, false},
                 Case{-9.5, 0, true}, Case{639.5, 359.5, true}}) {
    // A 10 wide box at -10 ends exactly at the view's left edge, and one at 640 begins exactly at
    // its right edge; half a pixel further in either is on screen.
    EXPECT_EQ(box(c.x, c.y)->isOnScreen(), c.overlaps) << c.x << "," << c.y;
  }
  // Points: left and top edges inside, right and bottom outside.
  struct PointCase {
    double x, y;
    bool inside;
  };
  for (PointCase c : {PointCase{0, 0, true}, PointCase{5, 0, true}, PointCase{10, 5, false}, PointCase{5, 10, false},
                      PointCase{9.99, 9.99, true}}) {
    auto p = GxPoint::get(c.x, c.y);
    EXPECT_EQ(a->overlapsPoint(p), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(a->overlapsPoint(p, true), c.inside) << c.x << "," << c.y;
    p->put();
  }
}

TEST_F(Objects, ScreenSpaceTestsUseEachObjectsScrollFactor) {
  gx::GxG::camera->scroll->set(100, 0);
  auto hud = box(0, 0);
  hud->scrollFactor->set(0, 0);
  auto world = box(105, 0);
  EXPECT_FALSE(hud->overlaps(world));
  // On screen the world box sits at 105 - 100 = 5, inside the unscrolled 0 to 10 of the hud,
  // though 95 pixels separate the two in the world.
  EXPECT_TRUE(hud->overlaps(world, true));
  // The point is moved by the full scroll; the object by its factor.
  EXPECT_TRUE(hud->overlapsPoint(GxPoint::weak(105, 5), true));
  EXPECT_FALSE(hud->overlapsPoint(GxPoint::get(105, 5)));
}

TEST_F(Objects, GroupsOverlapThroughAnyMember) {
  auto a = box(0, 0);
  auto group = rt::New<gx::GxGroup>();
  // A group with no members overlaps nothing.
  EXPECT_FALSE(a->overlaps(group));
  EXPECT_FALSE(a->overlapsAt(0, 0, group));
  group->add(box(50, 50));
  EXPECT_FALSE(a->overlaps(group));
  auto dead = box(5, 5);
  dead->kill();
  group->add(dead);
  EXPECT_TRUE(a->overlaps(group));  // a killed member counts
  // Placed at (45, 45) the box reaches 55 and meets the member at 50. The killed member spans only
  // 5 to 15, so this hit comes from the first one.
  EXPECT_TRUE(a->overlapsAt(45, 45, group));
  EXPECT_FALSE(a->overlapsAt(100, 100, group));
  group->destroy();
}

TEST_F(Objects, TilemapsTestThemselves) {
  auto a = box(5, 7);
  auto map = rt::New<FakeTilemap>(100, 200, 10, 10);
  EXPECT_TRUE(a->overlaps(map));
  EXPECT_EQ(map->gotObject, a.get());
  map->answer = false;
  // Asking at (15, 27) shifts the object by (10, 20) from its real place. The object itself is not
  // moved, so the map at (100, 200) is asked as if it stood at (90, 180). The answer is the map's
  // own, here false.
  EXPECT_FALSE(a->overlapsAt(15, 27, map));
  // Shifted by the opposite offset.
  EXPECT_EQ(map->gotX, 90);
  EXPECT_EQ(map->gotY, 180);
  EXPECT_EQ(map->gotObject, a.get());
}

TEST_F(Objects, ScreenCenterSolidHurtAndReset) {
  auto o = box(1, 2, 200, 100);
  o->screenCenter();
  // (1280 - 200) / 2 is 540 and (720 - 100) / 2 is 310, so centring works on a 1280 x 720 area and
  // not on the 640 x 360 view of the on-screen test.
  EXPECT_EQ(o->x, 540);
  EXPECT_EQ(o->y, 310);
  auto p = box(1, 2, 100, 50);
  p->screenCenter(gx::GxAxes::X);
  EXPECT_EQ(p->x, 590);
  // Centring on the X axis alone keeps y.
  EXPECT_EQ(p->y, 2);

  o->set_allowCollisions(GxObject::LEFT);
  // One open side is enough to count as solid, but writing solid replaces the whole mask: true
  // sets all four sides and false clears them, so the earlier LEFT is lost.
  EXPECT_TRUE(o->get_solid());
  rt::setProperty(Value(o), "solid", Value(true));
  EXPECT_EQ(o->allowCollisions, 0x1111);
  rt::setProperty(Value(o), "solid", Value(false));
  EXPECT_EQ(o->allowCollisions, 0);
  EXPECT_FALSE(rt::getProperty(Value(o), "solid").asBool());

  // Two halves use up the starting health of 1; reaching exactly 0 already kills.
  o->hurt(0.5);
  EXPECT_TRUE(o->alive);
  o->hurt(0.5);  // exactly 0
  EXPECT_FALSE(o->alive);
  EXPECT_FALSE(o->exists);

  o->touching = o->wasTouching = GxObject::ANY;
  o->velocity->set(5, 6);
  // The object was killed above, so this also shows that reset revives it. Velocity and both
  // touching masks are cleared, and last is set to the new position.
  o->reset(3, 4);
  EXPECT_EQ(o->touching, GxObject::NONE);
  EXPECT_EQ(o->wasTouching, GxObject::NONE);
  EXPECT_EQ(o->velocity->x, 0);
  EXPECT_EQ(o->velocity->y, 0);
  EXPECT_EQ(o->last->x, 3);
  EXPECT_EQ(o->last->y, 4);
  EXPECT_TRUE(o->alive);
  EXPECT_TRUE(o->exists);
}

TEST_F(Objects, ByNameWritesRunTheAccessorsAndConstantsReadByName) {
  auto o = rt::New<SetterLog>();
  o->calls.clear();
  rt::setProperty(Value(o), "x", Value(4.5));
  rt::setProperty(Value(o), "angle", Value(30));
  // Writes by name must go through the virtual setters; a direct write to the field would leave
  // this log empty.
  EXPECT_EQ(o->calls, (std::vector<std::string>{"x", "angle"}));
  EXPECT_EQ(o->x, 4.5);
  // Stands for x, y, width and height, in the constructor's order.
  Value four[] = {Value(1), Value(2), Value(3), Value(4)};
  auto made = rt::createInstance(rt::resolveClass("gx.GxObject"), rt::Args(four));
  auto* m = made.as<GxObject>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->height, 4);
  EXPECT_EQ(m->gxType, gx::GxBasic::KIND_OBJECT);
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.GxObject"), "ANY").asInt(), 0x1111);
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.GxObject"), "WALL").asInt(), 0x0011);
}

TEST_F(Objects, DestroyLetsTheHelpersGoAndKeepsThePath) {
  auto o = box(0, 0);
  auto path = rt::New<gx::GxPath>();
  o->set_path(path);
  EXPECT_EQ(path->object, o.get());
  auto other = rt::New<gx::GxPath>();
  o->set_path(other);
  // Giving the object another path also clears the old path's link back to it.
  EXPECT_EQ(path->object, nullptr);
  EXPECT_EQ(other->object, o.get());
  // A reference of the test's own, so the point can still be examined once destroy has cleared the
  // object's field.
  Ref<GxPoint> velocity = o->velocity;
  o->destroy();
  // The helper lives inside the object: still held here, never pooled.
  EXPECT_FALSE(PointAccess::_inPool(*velocity));
  EXPECT_EQ(o->velocity, nullptr);
  EXPECT_EQ(ObjectAccess::_rect(*o), nullptr);
  EXPECT_EQ(o->path, other);
  EXPECT_FALSE(o->exists);
  o->destroy();  // twice is harmless
}
