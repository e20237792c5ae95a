// Path following through the object's own update: each mode on an object of
// size 0 and on a 10 x 10 one whose centre follows the nodes, the node list
// operations, and the cases where the nodes or the object go away mid-update.
#include <string>
#include <vector>

#include "engine/render/GxObject.h"
#include "engine/render/GxPath.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/render/RenderFixture.h"

using gxtest::PointAccess;

using gx::GxObject;
using gx::GxPath;
using gx::GxPoint;
using rt::Ref;
using rt::Value;

namespace {

constexpr double kStep = 0.125;  // exact in binary, so positions land exactly on nodes

class Paths : public gxtest::RenderTest {
 protected:
  // An object of the size whose centre (or corner, for size 0) is at the point.
  static Ref<GxObject> objectAt(double cx, double cy, double size) {
    // Takes half the size off the centre: size 10 centred on (50, 7) has its corner at (45, 2).
    return rt::New<GxObject>(cx - size / 2, cy - size / 2, size, size);
  }
  static Ref<rt::Array> nodes(std::initializer_list<std::pair<double, double>> points) {
    auto a = rt::newArray();
    for (auto [x, y] : points) a->push(Value(GxPoint::get(x, y)));
    return a;
  }
  static Ref<rt::Function> counting(int& calls) {
    // Holds the counter by reference, so the caller's int must outlive every call of the function.
    return rt::fn([&calls](rt::Args) {
      ++calls;
      return Value();
    });
  }
  static double centreX(const GxObject& o) { return o.x + o.get_width() / 2; }
  static double centreY(const GxObject& o) { return o.y + o.get_height() / 2; }
};

TEST_F(Paths, ForwardSnapsOntoTheFirstNodeWalksAndStopsExactlyOnTheLast) {
  for (double size : {0.0, 10.0}) {
    SCOPED_TRACE(size);
    auto o = objectAt(3, 4, size);
    auto path = rt::New<GxPath>();
    int completed = 0;
    path->onComplete = counting(completed);
    // At speed 100 a step of 0.125 covers 12.5 pixels. The start at (3, 4) is 5 from the first
    // node, within one step, which is why the first update snaps onto it.
    path->start(nodes({{0, 0}, {100, 0}}), 100, GxPath::FORWARD);
    o->set_path(path);
    EXPECT_TRUE(path->active);

    o->update(kStep);
    EXPECT_EQ(o->velocity->x, 100);
    EXPECT_EQ(o->velocity->y, 0);
    EXPECT_EQ(path->angle, 90);
    EXPECT_EQ(path->nodeIndex, 1);
    // The path makes its object immovable while it runs, and the flag is off again once the path
    // ends.
    EXPECT_TRUE(o->immovable);
    EXPECT_EQ(centreX(*o), 12.5);  // snapped onto (0, 0), then one step
    EXPECT_EQ(centreY(*o), 0);

    int updates = 1;
    // The bound keeps a path that never finishes from hanging the test.
    while (path->active && updates < 100) {
      o->update(kStep);
      ++updates;
    }
    // Eight updates of 12.5 bring the centre to 100; the ninth finds the node reached, stops the
    // object and completes.
    EXPECT_EQ(updates, 9);
    EXPECT_EQ(centreX(*o), 100);
    EXPECT_EQ(centreY(*o), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->velocity->y, 0);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_FALSE(o->immovable);
    o->update(kStep);  // inactive: the path no longer runs
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(centreX(*o), 100);
  }
}

// A loop completes at its last node in the direction of travel, a yoyo at both ends. With three
// nodes the yoyo therefore completes in updates 3, 5 and 7 and the loops in 3 and 6, while a
// single node is an end every time.
TEST_F(Paths, LoopingAndYoyoModesVisitTheirNodesAndCompleteAtEachEnd) {
  struct Row {
    const char* name;
    int32_t mode;
    int nodeCount;
    std::vector<int> visits;      // the node snapped onto in each update
    std::vector<int> completions;  // completions after each update
  };
  const Row rows[] = {
      {"loop forward", GxPath::LOOP_FORWARD, 3, {0, 1, 2, 0, 1, 2, 0}, {0, 0, 1, 1, 1, 2, 2}},
      {"loop backward", GxPath::LOOP_BACKWARD, 3, {2, 1, 0, 2, 1, 0, 2}, {0, 0, 1, 1, 1, 2, 2}},
      {"yoyo", GxPath::YOYO, 3, {0, 1, 2, 1, 0, 1, 2}, {0, 0, 1, 1, 2, 2, 3}},
      {"yoyo, one node", GxPath::YOYO, 1, {0, 0, 0, 0}, {1, 2, 3, 4}},
  };
  for (const Row& r : rows) {
    for (double size : {0.0, 10.0}) {
      SCOPED_TRACE(std::string(r.name) + ", size " + std::to_string(size));
      // Nodes 10 apart and a step of 12.5: every update reaches one node.
      auto list = rt::newArray();
      for (int i = 0; i < r.nodeCount; ++i) list->push(Value(GxPoint::get(10.0 * i, 0)));
      // Modes are bit flags, hence the mask. The backward loop begins at the last node, x = 20 for
      // three nodes, and the object is placed there so that its first update can reach it.
      const double startX = (r.mode & GxPath::LOOP_BACKWARD) ? 10.0 * (r.nodeCount - 1) : 0;
      auto o = objectAt(startX, 0, size);
      auto path = rt::New<GxPath>();
      int completed = 0;
      path->onComplete = counting(completed);
      path->start(list, 100, r.mode);
      o->set_path(path);
      for (size_t i = 0; i < r.visits.size(); ++i) {
        // Read before the update, the index is the node this update will snap onto; the completion
        // count is read after it. The long way back in a loop still fits: from 20 towards 0 one
        // step leaves 7.5, less than the next step.
        EXPECT_EQ(path->nodeIndex, r.visits[i]) << "update " << i;
        o->update(kStep);
        EXPECT_EQ(completed, r.completions[i]) << "update " << i;
      }
      EXPECT_FALSE(path->finished);
      EXPECT_TRUE(path->active);
      if (r.nodeCount == 1) {
        EXPECT_EQ(centreX(*o), 0);
      }
    }
  }
}

TEST_F(Paths, BackwardHorizontalOnlyStartsAtTheLastNodeAndLeavesTheVerticalAlone) {
  for (double size : {0.0, 10.0}) {
    SCOPED_TRACE(size);
    auto o = objectAt(50, 7, size);
    auto path = rt::New<GxPath>();
    path->start(nodes({{0, 40}, {50, 80}}), 100, GxPath::BACKWARD | GxPath::HORIZONTAL_ONLY);
    // Already set by start, before the path has an object or an update.
    EXPECT_EQ(path->nodeIndex, 1);
    o->set_path(path);
    o->update(kStep);
    EXPECT_EQ(o->velocity->x, -100);
    EXPECT_EQ(path->angle, -90);
    int updates = 1;
    while (path->active && updates < 100) {
      // The nodes lie at heights 40 and 80, so any steering or snapping on the vertical axis would
      // move the centre off 7.
      EXPECT_EQ(centreY(*o), 7);
      EXPECT_EQ(o->velocity->y, 0);
      o->update(kStep);
      ++updates;
    }
    EXPECT_EQ(centreX(*o), 0);
    EXPECT_EQ(centreY(*o), 7);
    EXPECT_EQ(path->nodeIndex, 0);
    EXPECT_TRUE(path->finished);
  }
}

TEST_F(Paths, SpeedZeroSetsNoVelocityAndNeverAdvances) {
  auto o = objectAt(0, 0, 10);
  // A velocity other than 0 makes a write by the path visible, even a write of 0.
  o->velocity->set(3, 4);
  auto path = rt::New<GxPath>();
  path->start(nodes({{0, 0}, {100, 0}}), 0);
  o->set_path(path);
  for (int i = 0; i < 5; ++i) o->update(kStep);
  EXPECT_EQ(o->velocity->x, 3);
  EXPECT_EQ(o->velocity->y, 4);
  // The object starts exactly on the first node, yet with a speed of 0 that does not count as
  // reaching it.
  EXPECT_EQ(path->nodeIndex, 0);
  EXPECT_TRUE(path->active);
  // A negative speed is stored as its size.
  path->setProperties(-40);
  EXPECT_EQ(path->speed, 40);
}

TEST_F(Paths, StartCopiesTheListUnlessByReference) {
  auto list = nodes({{1, 1}, {2, 2}});
  auto copy = rt::New<GxPath>();
  copy->start(list);
  EXPECT_NE(copy->get_nodes(), list);
  // Only the array is copied, so changing a point's coordinates shows through both lists, while
  // the push below lengthens the original alone.
  EXPECT_EQ(copy->get_nodes()->get(0).as<GxPoint>(), list->get(0).as<GxPoint>());  // the points are shared
  list->push(Value(GxPoint::get(3, 3)));
  EXPECT_EQ(copy->get_nodes()->length(), 2);

  auto shared = rt::New<GxPath>();
  // The last argument asks for the caller's array itself.
  shared->start(list, 100, GxPath::FORWARD, false, true);
  EXPECT_EQ(shared->get_nodes(), list);
  // With no nodes, start changes nothing else.
  auto empty = rt::New<GxPath>();
  empty->start(nullptr, 50);
  EXPECT_FALSE(empty->active);
  EXPECT_EQ(empty->speed, 50);
}

TEST_F(Paths, RemoveAtIndicesAndTheEndsOfAnEmptyPath) {
  struct Row {
    int32_t index;
    int removed;  // which of the three nodes
  };
  // Negative indices count from the end, so -2 of three is node 1. Those out of range are held to
  // the nearest end: 7 takes the last node and -10 the first.
  const Row rows[] = {{2, 2}, {7, 2}, {-1, 2}, {-10, 0}, {1, 1}, {-2, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    auto path = rt::New<GxPath>();
    path->add(0, 0)->add(1, 1)->add(2, 2);
    // Plain pointers, kept only to compare which node came back.
    std::vector<GxPoint*> before;
    for (const Value& v : path->get_nodes()->items) before.push_back(v.as<GxPoint>());
    EXPECT_EQ(path->removeAt(r.index).get(), before[size_t(r.removed)]);
    EXPECT_EQ(path->get_nodes()->length(), 2);
  }
  auto empty = rt::New<GxPath>();
  // Removing from an empty path returns null.
  EXPECT_FALSE(empty->removeAt(0));
  EXPECT_FALSE(empty->head());
  EXPECT_FALSE(empty->tail());
  // Inserting: a negative index does nothing, one past the end appends.
  empty->addAt(5, 5, -1)->addAt(1, 1, 9)->addAt(0, 0, 0);
  // The -1 is ignored, 9 appends (1, 1) to the empty list, and 0 then puts (0, 0) in front of it.
  EXPECT_EQ(empty->head()->x, 0);
  EXPECT_EQ(empty->tail()->x, 1);
  EXPECT_EQ(empty->get_nodes()->length(), 2);
}

TEST_F(Paths, DestroyReturnsEveryNodeToThePoolOnce) {
  auto path = rt::New<GxPath>();
  auto own = GxPoint::get(7, 7);
  // Passing true lists the point itself, twice here; the last call lists a copy. That makes four
  // entries but three distinct points.
  path->add(0, 0)->addPoint(own, true)->addPoint(own, true)->addPoint(own);
  std::vector<Ref<GxPoint>> listed;
  for (const Value& v : path->get_nodes()->items) listed.emplace_back(v.as<GxPoint>());
  // Taken after the last point was fetched and just before destroy, so the difference counts only
  // what destroy puts back.
  const int32_t pooled = GxPoint::_pool->get_length();
  path->destroy();
  for (const auto& p : listed) EXPECT_TRUE(PointAccess::_inPool(*p));
  EXPECT_EQ(GxPoint::_pool->get_length(), pooled + 3);  // the node listed twice goes back once
  EXPECT_FALSE(path->get_nodes());
  EXPECT_FALSE(path->get_object());
}

TEST_F(Paths, OpenCasesLeaveTheVelocityAloneOrEndTheUpdateCleanly) {
  // setNode on an empty path leaves no node to steer towards.
  auto o = objectAt(0, 0, 10);
  o->velocity->set(3, 4);
  auto empty = rt::New<GxPath>();
  o->set_path(empty);
  empty->setNode(0);
  EXPECT_EQ(empty->nodeIndex, -1);
  // Called directly because this path was never started, and an object does not run an inactive
  // path.
  empty->update(kStep);
  EXPECT_EQ(o->velocity->x, 3);
  EXPECT_EQ(o->velocity->y, 4);

  // Nodes removed while running.
  auto running = rt::New<GxPath>();
  running->start(nodes({{0, 0}, {100, 0}}));
  o->set_path(running);
  o->update(kStep);
  // Empties the path's own array behind its back: the path is still running, but its index no
  // longer names a node.
  running->get_nodes()->items.clear();
  o->velocity->set(3, 4);
  o->update(kStep);
  EXPECT_EQ(o->velocity->x, 3);

  // A completion that destroys its path.
  o->set_x(-5);
  // With a size of 10, a corner at (-5, -5) puts the centre on the first node again.
  o->set_y(-5);
  auto doomed = rt::New<GxPath>();
  doomed->start(nodes({{0, 0}, {10, 0}}), 100, GxPath::LOOP_FORWARD);
  GxPath* raw = doomed.get();
  // Captures a plain pointer: a counted reference would make the path own itself through its own
  // callback.
  doomed->onComplete = rt::fn([raw](rt::Args) {
    raw->destroy();
    return Value();
  });
  o->set_path(doomed);
  doomed = nullptr;
  // The second update reaches the last node and destroys the path from inside its own update; the
  // remaining two run the object after that.
  for (int i = 0; i < 4; ++i) o->update(kStep);
  EXPECT_FALSE(raw->get_nodes());

  // A completion that moves the object to another path, which then runs.
  o->set_x(-5);
  o->set_y(-5);
  auto first = rt::New<GxPath>(), second = rt::New<GxPath>();
  second->start(nodes({{500, 0}, {600, 0}}));
  first->start(nodes({{0, 0}, {10, 0}}), 100, GxPath::LOOP_FORWARD);
  GxObject* object = o.get();
  first->onComplete = rt::fn([object, second](rt::Args) {
    // Replaces the path whose update is still running. As nothing else holds it, that update has
    // to survive the object letting go of it.
    object->set_path(second);
    return Value();
  });
  o->set_path(first);
  first = nullptr;  // the object held the only reference
  // The first update snaps onto node 0 and the second onto node 1, which completes the loop and
  // makes the switch.
  for (int i = 0; i < 2; ++i) o->update(kStep);
  EXPECT_EQ(o->path, second);
  EXPECT_EQ(second->get_object(), o);
  o->velocity->set(0, 0);
  o->update(kStep);
  EXPECT_EQ(o->velocity->x, 100);
  // The first node of the new path is about 500 pixels away, so the object heads right at full
  // speed without having reached it.
  EXPECT_EQ(second->nodeIndex, 0);
}

TEST_F(Paths, ReachableByName) {
  Value c = rt::resolveClass("gx.util.GxPath");
  ASSERT_FALSE(c.isNull());
  // The modes and axis limits are separate bits, which lets a caller combine them in one value.
  EXPECT_EQ(rt::getStatic(c, "YOYO").asInt(), 0x001000);
  EXPECT_EQ(rt::getStatic(c, "VERTICAL_ONLY").asInt(), 0x100000);
  Value path = rt::createInstance(c, {});
  auto* p = path.as<GxPath>();
  ASSERT_TRUE(p);
  // A path made by name has the constructor's defaults: idle until started, and centring its
  // object on the nodes.
  EXPECT_FALSE(p->active);
  EXPECT_TRUE(p->autoCenter);
  const Value args[] = {Value(4), Value(5)};
  // The numbers arrive as plain values and are converted to the coordinates that add takes.
  rt::callMethod(path, "add", args);
  EXPECT_EQ(p->tail()->y, 5);
}

}  // namespace
