/*
 * Checks which object a stage point lands on and how a mouse press at such a point is delivered.
 * The table test builds the same scene anew for each row, applies the row's change and compares
 * the name of the object found. The other test queues a press, runs a frame and inspects the event
 * that bubbled up to the stage.
 */
#include <functional>

#include "StageFixture.h"

using namespace platform;
using gxtest::box;
using gxtest::StageTest;

TEST_F(StageTest, HitTestTable) {
  struct Row {
    const char* what;
    std::function<void()> setup;
    double x, y;
    const char* expected;  // name of the target; "stage" for the stage
  };
  rt::Ref<gxtest::Box> a, b, d, e, f;
  rt::Ref<Sprite> c;
  // Fresh objects for each row keep one row's change out of the next. The setups capture the
  // references, so they act on the new objects.
  auto scene = [&] {
    while (root->get_numChildren()) root->removeChildAt(0);
    a = box(0, 0, 100, 100, "a");
    b = box(50, 50, 100, 100, "b");
    c = rt::New<Sprite>();
    c->name = "c", c->x = 200;
    d = box(0, 0, 50, 50, "d");
    c->addChild(d);
    e = box(300, 0, 50, 50, "e");
    f = box(400, 100, 100, 10, "f");
    for (rt::Ref<DisplayObject> o : {rt::Ref<DisplayObject>(a), rt::Ref<DisplayObject>(b), rt::Ref<DisplayObject>(c),
                                     rt::Ref<DisplayObject>(e), rt::Ref<DisplayObject>(f)})
      root->addChild(o);
  };
  // In the rotated rows, f's local (lx, ly) lands at (400 - ly, 100 + lx). Point (395, 150) is
  // local (50, 5), inside 100 x 10; (450, 105) is local (5, -50), outside.
  Row rows[] = {
      {"topmost wins", [] {}, 75, 75, "b"},
      {"only the lower one there", [] {}, 25, 25, "a"},
      {"mouseEnabled off hits what is below", [&] { b->mouseEnabled = false; }, 75, 75, "a"},
      {"a child of a container", [] {}, 210, 10, "d"},
      {"mouseChildren off targets the container", [&] { c->mouseChildren = false; }, 210, 10, "c"},
      {"a disabled container without mouse children lets hits through",
       [&] { c->mouseChildren = false, c->mouseEnabled = false; }, 210, 10, "stage"},
      {"a disabled container's children still take hits", [&] { c->mouseEnabled = false; }, 210, 10, "d"},
      {"invisible is never hit", [&] { e->visible = false; }, 310, 10, "stage"},
      {"an invisible container hides its children", [&] { c->visible = false; }, 210, 10, "stage"},
      {"rotated: hit through its inverse", [&] { f->rotation = 90; }, 395, 150, "f"},
      {"rotated: the unrotated area is empty", [&] { f->rotation = 90; }, 450, 105, "stage"},
      {"unrotated for comparison", [] {}, 450, 105, "f"},
      {"nothing there", [] {}, 1000, 600, "stage"},
  };
  for (auto& r : rows) {
    scene();
    r.setup();
    DisplayObject* t = stage->hitTestPointer(r.x, r.y);
    std::string name = t == stage.get() ? "stage" : t->name;
    EXPECT_EQ(name, r.expected) << r.what;
  }
}

TEST_F(StageTest, MouseEventsTargetTheHitObjectAndBubble) {
  auto a = box(0, 0, 100, 100, "a");
  root->addChild(a);
  rt::Ref<MouseEvent> seen;
  stage->addEventListener(MouseEvent::MOUSE_DOWN, rt::fn([&](rt::Args args) {
    seen = rt::FromValue<rt::Ref<MouseEvent>>::get(rt::arg(args, 0));
    return rt::Value();
  }));
  // Doubling the width makes stage x 150 fall inside the box, at local x 150 / 2 = 75; y is
  // unscaled and stays 20.
  a->scaleX = 2;
  os().queueMouse(OsEvent::Type::MouseDown, 150, 20, OsEvent::Left);
  app->runFrame();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->target, a);
  EXPECT_EQ(seen->stageX, 150);
  EXPECT_EQ(seen->localX, 75);
  EXPECT_EQ(seen->localY, 20);
  EXPECT_TRUE(seen->buttonDown);
}
