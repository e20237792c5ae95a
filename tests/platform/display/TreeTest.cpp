/*
 * Checks the display tree: child order, moves between parents, stage events, error cases and
 * access by name. The fixture supplies the stage, the root container that hangs below it, and the
 * log that listeners write to. Most steps change the tree through one call and then look at both
 * ends of the link, the parent's child list and the child's parent or stage.
 */
#include "StageFixture.h"
#include "runtime/Error.h"

using namespace platform;
using gxtest::StageTest;

namespace {
// Joins the names in child-list order, index 0 first, so one string comparison checks membership
// and order together.
std::string order(const DisplayObjectContainer& c) {
  std::string s;
  for (auto& child : c.children()) s += child->name;
  return s;
}
}  // namespace

TEST_F(StageTest, RootContainerIsTheStagesFirstChild) {
  EXPECT_EQ(stage->getChildAt(0), root);
  EXPECT_EQ(root->get_stage(), stage.get());
  EXPECT_EQ(stage->get_stage(), stage.get());
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 720);
}

TEST_F(StageTest, ReAddingMovesToTheTopAndAnotherParentsChildMoves) {
  auto a = gxtest::box(0, 0, 1, 1, "a"), b = gxtest::box(0, 0, 1, 1, "b"), c = gxtest::box(0, 0, 1, 1, "c");
  root->addChild(a);
  root->addChild(b);
  root->addChild(c);
  root->addChild(a);
  EXPECT_EQ(order(*root), "bca");
  root->addChildAt(a, 0);
  EXPECT_EQ(order(*root), "abc");
  // The index counts in the list after c has been taken out: "ab" with c put at 1 gives "acb".
  root->setChildIndex(c, 1);
  EXPECT_EQ(order(*root), "acb");
  EXPECT_EQ(root->getChildIndex(b), 2);

  auto other = rt::New<Sprite>();
  // No removeChild is needed first. Since other is not on the stage, b loses its stage along with
  // its old parent.
  other->addChild(b);
  EXPECT_EQ(order(*root), "ac");
  EXPECT_EQ(b->get_parent(), other.get());
  EXPECT_EQ(b->get_stage(), nullptr);
}

TEST_F(StageTest, AddedToStageRunsInsideAddChildParentFirstWithStageSet) {
  auto parent = gxtest::box(0, 0, 1, 1, "parent");
  auto child = gxtest::box(0, 0, 1, 1, "child");
  // Linked before either is on the stage, so the single addChild on root below brings both on at
  // once.
  parent->addChild(child);
  auto note = [&](const char* who) {
    return rt::fn([&, who](rt::Args) {
      // Requires both stages to be set. The parent's listener runs first, so it gives ":on" only
      // if the child's stage was already set by then.
      log.push_back(std::string(who) + (parent->get_stage() && child->get_stage() ? ":on" : ":off"));
      return rt::Value();
    });
  };
  parent->addEventListener(Event::ADDED_TO_STAGE, note("parent"));
  child->addEventListener(Event::ADDED_TO_STAGE, note("child"));
  // The event has to arrive while the child still has its parent and stage; the links are checked
  // as gone only after removeChild returns.
  child->addEventListener(Event::REMOVED_FROM_STAGE, rt::fn([&](rt::Args) {
    log.push_back(child->get_parent() && child->get_stage() ? "removing:attached" : "removing:detached");
    return rt::Value();
  }));
  root->addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:on", "child:on"}));
  root->removeChild(parent);
  EXPECT_EQ(log.back(), "removing:attached");
  EXPECT_EQ(child->get_stage(), nullptr);
  EXPECT_EQ(parent->get_parent(), nullptr);
}

TEST_F(StageTest, TreeErrorsRaiseTheKitsErrorAndChangeNothing) {
  auto a = gxtest::box(0, 0, 1, 1, "a"), b = gxtest::box(0, 0, 1, 1, "b"), c = gxtest::box(0, 0, 1, 1, "c");
  root->addChild(a);
  a->addChild(b);
  b->addChild(c);
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The tree is root > a > b > c. With one child in a, an append would go to index 1, so 2 is past
  // the end for addChildAt, while removeChildAt and setChildIndex already fail at 1.
  Case cases[] = {
      {"container into its own child", [&] { b->addChild(a); }},
      {"into a grandchild", [&] { c->addChild(a); }},
      {"into itself", [&] { a->addChild(a); }},
      {"the stage as a child", [&] { a->addChild(stage); }},
      {"null", [&] { a->addChild(nullptr); }},
      {"index past the end", [&] { a->addChildAt(gxtest::box(0, 0, 1, 1, "x"), 2); }},
      {"negative index", [&] { a->addChildAt(gxtest::box(0, 0, 1, 1, "x"), -1); }},
      {"remove a non-child", [&] { a->removeChild(c); }},
      {"remove at a bad index", [&] { a->removeChildAt(1); }},
      {"child at a bad index", [&] { a->getChildAt(5); }},
      {"index of a non-child", [&] { a->getChildIndex(c); }},
      {"set a bad index", [&] { a->setChildIndex(b, 1); }},
  };
  // The cases share one tree, so each must leave it intact; a partial change would also spoil the
  // cases after it.
  for (auto& k : cases) {
    EXPECT_THROW(k.act(), rt::KitError) << k.what;
    EXPECT_EQ(order(*a), "b") << k.what;
    EXPECT_EQ(order(*b), "c") << k.what;
    EXPECT_EQ(a->get_parent(), root.get()) << k.what;
    EXPECT_EQ(c->get_parent(), b.get()) << k.what;
  }
}

TEST_F(StageTest, ContainsItselfAndItsDescendantsOnly) {
  auto a = rt::New<Sprite>(), b = rt::New<Sprite>(), other = rt::New<Sprite>();
  a->addChild(b);
  EXPECT_TRUE(a->contains(a));
  EXPECT_TRUE(a->contains(b));
  EXPECT_FALSE(b->contains(a));
  EXPECT_FALSE(a->contains(other));
  EXPECT_FALSE(a->contains(nullptr));
}

TEST_F(StageTest, TreeIsReachableByName) {
  rt::Value s(stage);
  rt::Value current = rt::getStatic(rt::resolveClass("stagekit.Lib"), "current");
  EXPECT_EQ(current.asObject(), root.get());
  EXPECT_EQ(rt::getProperty(rt::getProperty(rt::getProperty(s, "window"), "context"), "type").asString(), "opengl");
  EXPECT_EQ(rt::getProperty(s, "stageWidth").asInt(), 1280);
  auto sprite = rt::createInstance(rt::resolveClass("stagekit.display.Sprite"), {});
  // The argument list is a view of one value, so sprite itself is passed and can be inspected
  // afterwards.
  rt::callMethod(current, "addChild", rt::Args(&sprite, 1));
  EXPECT_EQ(rt::getProperty(current, "numChildren").asInt(), 1);
  EXPECT_EQ(rt::getProperty(sprite, "stage").asObject(), stage.get());
}
