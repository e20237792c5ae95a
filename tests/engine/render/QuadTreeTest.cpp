// The quad tree behind GxG.overlap and GxG.collide: subdivision, placement
// across midlines, movement hulls, what is added and paired, the callbacks,
// the free lists, a test started from a callback, objects destroyed during
// a test, and the facade end to end.
#include <utility>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/core/game/GxGame.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxQuadTree.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/render/RenderFixture.h"

using gxtest::GameBaseAccess;

using gx::GxBasic;
using gx::GxG;
using gx::GxGroup;
using gx::GxObject;
using gx::GxQuadTree;
using rt::Ref;
using rt::Value;

namespace {

using Pair = std::pair<GxObject*, GxObject*>;
using Pairs = std::vector<Pair>;

class QuadTree : public gxtest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The root spans x from -10 to 1290 and y from -10 to 730, so its midlines are x = 640 and y =
    // 360. The base SetUp resets the facade, so these values are set after it.
    GxG::worldBounds->set(-10, -10, 1300, 740);
    GxG::worldDivisions = 6;
  }
  // A notify callback that records every reported pair.
  Value recorder(Pairs& pairs) {
    // The vector is captured by reference and must outlive the callback. The pointers serve for
    // identity only and keep no object alive.
    return Value(rt::fn([&pairs](rt::Args a) {
      pairs.emplace_back(a[0].as<GxObject>(), a[1].as<GxObject>());
      return Value();
    }));
  }
  static Value treeStatic(const char* name) { return rt::getStatic(rt::classValueOf<GxQuadTree>(), name); }
};

Ref<GxObject> treeBox(double x, double y, double w = 10, double h = 10) { return rt::New<GxObject>(x, y, w, h); }

Ref<GxGroup> groupOf(std::initializer_list<Ref<GxBasic>> members) {
  auto g = rt::New<GxGroup>();
  for (const auto& m : members) g->add(m);
  return g;
}

}  // namespace

TEST_F(QuadTree, TheRootSetsTheSmallestDividedSize) {
  struct Row {
    int32_t divisions;
    double width;
    int32_t min;
  };
  // The expected _min is (width + height) / (2 * divisions) with the height held at 740: 2040 / 2
  // = 1020 for one division, while a width of 1e12 gives about 5e11 and is clamped.
  const Row rows[] = {
      {6, 1300, 170},  // (1300 + 740) / 12
      {0, 1300, 1020},  // below 1 counts as 1
      {-3, 1300, 1020},
      {1, 1e12, 2147483647},  // held at the int32 limit, never wrapped
  };
  for (const Row& r : rows) {
    GxG::worldDivisions = r.divisions;
    GxG::worldBounds->width = r.width;
    // The result is not checked; the call is there to make the facade build a root from the bounds
    // and divisions just set.
    GxG::overlap(Value(treeBox(100, 100)), Value(treeBox(102, 102)));
    EXPECT_EQ(treeStatic("_min"), Value(r.min)) << r.divisions;
  }
  // The node sizes below the default root, which sets _min 170 again.
  GxQuadTree::divisions = 6;
  auto root = GxQuadTree::recycle(-10, -10, 1300, 740);
  struct Node {
    double width, height;
    bool divides;
  };
  for (const Node& n : {Node{650, 370, true}, Node{325, 185, true}, Node{162.5, 92.5, false}}) {
    // The sizes are judged against the root's _min: 650 x 370 and 325 x 185 exceed 170 and divide
    // again, 162.5 x 92.5 lies below it and stays a leaf.
    auto node = GxQuadTree::recycle(-10, -10, n.width, n.height, root);
    EXPECT_EQ(rt::field(Value(node), "_canSubdivide"), Value(n.divides)) << n.width;
    node->destroy();
  }
  root->destroy();
}

TEST_F(QuadTree, APairAcrossTheMidlineIsReportedOnEachSide) {
  // The boxes cover 630 to 650 and 635 to 655, so both straddle the midline at 640 and lie in the
  // left and right quadrants alike.
  auto a = treeBox(630, 100, 20, 20), b = treeBox(635, 105, 20, 20);
  Pairs pairs;
  EXPECT_TRUE(GxG::overlap(Value(groupOf({a, b})), Value(), recorder(pairs)));
  // The tree does not filter duplicates, so a notify callback has to cope with the same pair
  // arriving twice in one test.
  EXPECT_EQ(pairs, (Pairs{{a.get(), b.get()}, {a.get(), b.get()}}));
}

TEST_F(QuadTree, MovementHullsFindAFastObject) {
  auto fast = treeBox(100, 300), still = treeBox(50, 300);
  fast->last->set(0, 300);  // before and after both miss the still one
  EXPECT_FALSE(fast->overlaps(still));
  Pairs pairs;
  // The tree compares hulls of the movement: the fast box sweeps x from 0 to 110, which covers the
  // still one at 50 to 60, although the plain overlap test above fails.
  EXPECT_TRUE(GxG::overlap(Value(groupOf({fast, still})), Value(), recorder(pairs)));
  EXPECT_EQ(pairs, (Pairs{{fast.get(), still.get()}}));
}

TEST_F(QuadTree, WhatIsAddedAndPaired) {
  struct Row {
    const char* what;
    std::function<Value(Ref<GxObject>& a, Ref<GxObject>& b)> arrange;  // gives the first argument
    bool reported;
  };
  auto plain = [](Ref<GxObject>& a, Ref<GxObject>& b) { return Value(groupOf({a, b})); };
  const Row rows[] = {
      {"both inside", plain, true},
      {"outside the bounds",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) {
         a->setPosition(2000, 2000), b->setPosition(2002, 2002);
         return plain(a, b);
       },
       false},
      {"partly inside",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) {
         // The bounds end at x = 1290, so boxes from 1285 to 1295 and from 1288 to 1298 stick out
         // but still reach in.
         a->setPosition(1285, 100), b->setPosition(1288, 102);
         return plain(a, b);
       },
       true},
      {"collisions NONE",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) {
         b->allowCollisions = GxObject::NONE;
         return plain(a, b);
       },
       false},
      {"not existing",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) {
         b->kill();
         return plain(a, b);
       },
       false},
      {"nulls and plain basics skipped",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) {
         // The filler box is taken out again, leaving its emptied place between a and b, with a
         // plain basic ahead of both.
         auto g = groupOf({rt::New<GxBasic>(), a, treeBox(500, 500), b});
         g->remove(g->memberAt(2));
         return Value(g);
       },
       true},
      {"nested groups",
       [&](Ref<GxObject>& a, Ref<GxObject>& b) { return Value(groupOf({groupOf({a}), groupOf({groupOf({b})})})); },
       true},
  };
  for (const Row& r : rows) {
    // Each row needs fresh boxes because arrange changes them; left alone they share 104 to 110 on
    // both axes.
    Ref<GxObject> a = treeBox(100, 100), b = treeBox(104, 104);
    Value first = r.arrange(a, b);
    Pairs pairs;
    EXPECT_EQ(GxG::overlap(first, Value(), recorder(pairs)), r.reported) << r.what;
    EXPECT_EQ(pairs, (r.reported ? Pairs{{a.get(), b.get()}} : Pairs{})) << r.what;
  }
  // A sprite group's members are walked; a lone object against itself gives nothing.
  auto sprites = rt::New<gx::GxTypedSpriteGroup>();
  auto s1 = rt::New<gx::GxSprite>(100, 100), s2 = rt::New<gx::GxSprite>(104, 104);
  s1->makeGraphic(10, 10, -1), s2->makeGraphic(10, 10, -1);
  sprites->add(s1), sprites->add(s2);
  Pairs pairs;
  EXPECT_TRUE(GxG::overlap(Value(sprites), Value(), recorder(pairs)));
  EXPECT_EQ(pairs, (Pairs{{s1.get(), s2.get()}}));
  EXPECT_FALSE(GxG::overlap(Value(s1)));
}

TEST_F(QuadTree, OneGroupOrTwo) {
  auto a1 = treeBox(100, 100), a2 = treeBox(104, 104), b1 = treeBox(106, 106), b2 = treeBox(400, 400);
  auto a = groupOf({a1, a2}), b = groupOf({b1, b2});
  Pairs one, same, two;
  EXPECT_TRUE(GxG::overlap(Value(a), Value(), recorder(one)));
  // Passing a group as both arguments counts as testing it alone, so no pair comes back a second
  // time in reverse.
  EXPECT_TRUE(GxG::overlap(Value(a), Value(a), recorder(same)));
  EXPECT_EQ(one, (Pairs{{a1.get(), a2.get()}}));
  EXPECT_EQ(same, one);
  // Two groups: only pairs across them, never a1 with a2.
  EXPECT_TRUE(GxG::overlap(Value(a), Value(b), recorder(two)));
  EXPECT_EQ(two, (Pairs{{a1.get(), b1.get()}, {a2.get(), b1.get()}}));
  // A process callback that refuses (or answers nothing) keeps notify silent.
  for (Value answer : {Value(false), Value()}) {
    Pairs notified;
    auto process = Value(rt::fn([answer](rt::Args) { return answer; }));
    // The process callback is asked first and only a true answer lets a pair count; with every
    // pair refused, overlap itself returns false.
    EXPECT_FALSE(GxG::overlap(Value(a), Value(b), recorder(notified), process));
    EXPECT_TRUE(notified.empty());
  }
}

TEST_F(QuadTree, TheFreeListsReachASteadyState) {
  // Two objects in one leaf: the root and three levels of quadrants, two
  // list nodes each, and one more for the second object.
  auto g = groupOf({treeBox(100, 100), treeBox(102, 102)});
  Value trees = Value(0), nodes = Value(0);
  auto during = Value(rt::fn([&](rt::Args) {
    trees = treeStatic("_NUM_CACHED_QUAD_TREES");
    nodes = rt::getStatic(rt::classValueOf<gx::GxLinkedList>(), "_NUM_CACHED_GX_LIST");
    return Value();
  }));
  // Root and three levels make 4 trees, and 4 * 2 + 1 = 9 list nodes. The second run has to live
  // on what the first gave back: a count above 0 during it would mean a free entry was passed
  // over, and fewer than 4 or 9 afterwards that some were lost.
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(GxG::overlap(Value(g), Value(), during));
    EXPECT_EQ(trees, Value(0)) << run;  // everything free was taken
    EXPECT_EQ(nodes, Value(0)) << run;
    EXPECT_EQ(treeStatic("_NUM_CACHED_QUAD_TREES"), Value(4)) << run;
    EXPECT_EQ(rt::getStatic(rt::classValueOf<gx::GxLinkedList>(), "_NUM_CACHED_GX_LIST"), Value(9)) << run;
  }
  // A free node holds no object.
  for (Value n = rt::getStatic(rt::classValueOf<gx::GxLinkedList>(), "_cachedListsHead"); !n.isNull();
       n = rt::field(n, "next"))
    ASSERT_TRUE(rt::field(n, "object").isNull());
}

TEST_F(QuadTree, ATestFromACallbackRunsOnItsOwn) {
  auto a = treeBox(100, 100), b = treeBox(104, 104), c = treeBox(108, 108), far1 = treeBox(900, 500), far2 = treeBox(905, 505);
  auto g = groupOf({a, b, c});
  Pairs plain;
  GxG::overlap(Value(g), Value(), recorder(plain));
  // Boxes at 100, 104 and 108, each 10 wide, all overlap one another: a with b, a with c and b
  // with c.
  ASSERT_EQ(plain.size(), 3u);
  Pairs outer, inner;
  std::vector<bool> innerResults;
  auto nested = Value(rt::fn([&](rt::Args args) {
    outer.emplace_back(args[0].as<GxObject>(), args[1].as<GxObject>());
    // Each inner test runs while the outer tree is still being walked. far1 and far2 overlap, far1
    // and a do not, hence true then false for each of the three outer pairs.
    innerResults.push_back(GxG::overlap(Value(far1), Value(far2), recorder(inner)));
    innerResults.push_back(GxG::overlap(Value(far1), Value(a)));
    return Value();
  }));
  EXPECT_TRUE(GxG::overlap(Value(g), Value(), nested));
  EXPECT_EQ(outer, plain);
  EXPECT_EQ(innerResults, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_EQ(inner, (Pairs(3, {far1.get(), far2.get()})));
}

TEST_F(QuadTree, ObjectsDestroyedByACallbackEndTheirPairs) {
  // a runs fast into b and c; all three share one leaf, in this order.
  struct Row {
    const char* what;
    bool destroyFirst;
  };
  for (const Row& r : {Row{"first destroyed", true}, Row{"partner destroyed", false}}) {
    auto a = treeBox(100, 100), b = treeBox(103, 100), c = treeBox(104, 100);
    a->last->set(60, 100);
    // With a gone after a-b, its pair with c is dropped and the walk goes on to b-c. With b gone,
    // a still meets c and b-c is dropped.
    const Pairs expected = r.destroyFirst ? Pairs{{a.get(), b.get()}, {b.get(), c.get()}}
                                          : Pairs{{a.get(), b.get()}, {a.get(), c.get()}};
    Pairs tested;
    auto process = Value(rt::fn([&](rt::Args args) {
      // Pairs are recorded here and not in notify, because notify runs only for those that
      // separate accepts and a refused pair would go unseen.
      tested.emplace_back(args[0].as<GxObject>(), args[1].as<GxObject>());
      return Value(GxObject::separate(Ref<GxObject>(args[0].as<GxObject>()), Ref<GxObject>(args[1].as<GxObject>())));
    }));
    bool destroyFirst = r.destroyFirst;
    auto notify = Value(rt::fn([destroyFirst](rt::Args args) {
      args[destroyFirst ? 0 : 1].as<GxObject>()->destroy();
      return Value();
    }));
    EXPECT_TRUE(GxG::overlap(Value(groupOf({a, b, c})), Value(), notify, process)) << r.what;
    EXPECT_EQ(tested, expected) << r.what;
    // The same under collide itself.
    auto d = treeBox(100, 100), e = treeBox(103, 100), f = treeBox(104, 100);
    d->last->set(60, 100);
    EXPECT_TRUE(GxG::collide(Value(groupOf({d, e, f})), Value(), notify)) << r.what;
    EXPECT_EQ(destroyFirst ? d->exists : e->exists, false) << r.what;
  }
}

TEST_F(QuadTree, CollideSeparatesEndToEnd) {
  auto mover = treeBox(21, 0, 8, 10), wall = treeBox(12, 0, 10, 10);
  mover->last->set(30, 0);
  wall->set_immovable(true);
  // The mover went left from 30 to 21 and reaches 1 past the wall's right side at 12 + 10 = 22;
  // the wall is immovable, so the mover alone is pushed back to 22.
  EXPECT_TRUE(GxG::collide(Value(mover), Value(wall)));
  EXPECT_EQ(mover->x, 22);
  EXPECT_EQ(mover->touching, GxObject::LEFT);
  EXPECT_EQ(wall->touching, GxObject::RIGHT);
  // By name as well; now both stand still, overlapping.
  const Value facade = rt::classValueOf<GxG>();
  mover->set_x(21);
  mover->last->set(21, 0);
  // Without movement there is no direction to push in, so collide answers false although overlap
  // finds the shared strip from 21 to 22.
  EXPECT_EQ(rt::call(rt::getStatic(facade, "collide"), {Value(mover), Value(wall)}), Value(false));
  EXPECT_EQ(rt::call(rt::getStatic(facade, "overlap"), {Value(mover), Value(wall)}), Value(true));
}

TEST_F(QuadTree, WithoutArgumentsTheCurrentStateIsTested) {
  // The game is created without running its constructor; only its _state is filled in, for overlap
  // without arguments to reach.
  Ref<gx::GxGame> game(rt::createEmptyInstance(rt::classValueOf<gx::GxGame>()).as<gx::GxGame>());
  GxG::game = game;
  auto state = rt::New<gx::GxState>();
  GameBaseAccess::_state(*game) = state;
  state->add(treeBox(100, 100));
  EXPECT_FALSE(GxG::overlap());
  state->add(treeBox(105, 105));
  EXPECT_TRUE(GxG::overlap());
  // Both links are cut before the local game and state go, so that the facade keeps neither for
  // TearDown.
  GameBaseAccess::_state(*game) = nullptr;
  GxG::game = nullptr;
}
