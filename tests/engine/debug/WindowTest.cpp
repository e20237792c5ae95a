// The debugger window base: sizes and clamps, parts' positions, dragging and
// resizing under injected pointer events, the saved visibility, and destroy.
#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/GxSystemButton.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/Window.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/util/GxSave.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using gx::Window;
using rt::Value;

// Windows from make() are kept in a list and destroyed in TearDown. Private sizes, parts and flags
// are read by name through reflection, so renaming such a field shows up at run time.
class Windows : public gxtest::DebugTest {
 protected:
  void TearDown() override {
    // A test may have destroyed its window already, so this relies on a second destroy being
    // harmless.
    for (const auto& w : made) w->destroy();
    made.clear();
    DebugTest::TearDown();
  }
  template <class W = Window, class... A>
  rt::Ref<W> make(A&&... args) {
    auto w = rt::New<W>(std::forward<A>(args)...);
    made.push_back(w);
    return w;
  }
  // A window on the root at (x, y) whose mouse listeners are hooked.
  template <class... A>
  rt::Ref<Window> onStage(double x, double y, A&&... args) {
    auto w = make(std::forward<A>(args)...);
    root().addChild(w);
    w->reposition(x, y);
    // The window hooks its mouse listeners on the first "enterFrame" it gets while on the stage.
    // Without this call the injected pointer events would not reach it.
    stage->onEnterFrame();
    return w;
  }
  static int32_t width(const rt::Ref<Window>& w) { return get(w, "_width").asInt(); }
  static int32_t height(const rt::Ref<Window>& w) { return get(w, "_height").asInt(); }
  static Value get(const rt::Ref<Window>& w, const char* name) { return rt::field(Value(w), name); }
  // Returns a reference without a check, so it is meant for parts that exist. An optional part,
  // such as the handle of a window that cannot be resized, is read with get() and tested for null.
  static platform::DisplayObject& part(const rt::Ref<Window>& w, const char* name) {
    return *get(w, name).as<platform::DisplayObject>();
  }
  // Fetched from the save at each call, because the array can be removed and made again during a
  // test and a kept pointer would go stale.
  static rt::Array* settings() { return gx::GxG::save->data->get("windowSettings").as<rt::Array>(); }
  std::vector<rt::Ref<Window>> made;
};

TEST_F(Windows, SizesAreClampedBetweenTheMinimumAndTheBounds) {
  struct Row {
    double width, height;
    int32_t wantWidth, wantHeight;
  };
  // The three rows cover the minimum of 50 x 30, dropped signs and cut fractions: -70.9 becomes
  // 70, 40.5 becomes 40, and 10.9 is raised to 50.
  for (const Row& r : {Row{40, 25, 50, 30}, Row{-70.9, 40.5, 70, 40}, Row{10.9, -300, 50, 300}}) {
    auto w = make("t", nullptr, r.width, r.height);
    EXPECT_EQ(width(w), r.wantWidth) << r.width;
    EXPECT_EQ(height(w), r.wantHeight) << r.height;
    // The parts are stretched by their scale, so the scale equals the size in pixels.
    EXPECT_EQ(part(w, "_header").scaleX, r.wantWidth);
    EXPECT_EQ(part(w, "_background").scaleY, r.wantHeight - Window::HEADER_HEIGHT);
    EXPECT_EQ(part(w, "_shadow").y, r.wantHeight);
  }
  // 0 x 0 skips the constructor's updateSize: one pixel wide, no minimum yet.
  auto zero = make("t");
  EXPECT_EQ(width(zero), 0);
  EXPECT_EQ(part(zero, "_header").scaleX, 1);
  // An explicit resize applies the minimum, even to a window that began at 0 x 0.
  zero->resize(10.9, 0);
  EXPECT_EQ(width(zero), 50);
  EXPECT_EQ(height(zero), 30);

  auto bounded = make("t", nullptr, 60, 40, true, rt::New<platform::Rectangle>(0, 0, 100, 80));
  bounded->resize(500, 500);
  EXPECT_EQ(width(bounded), 100);
  EXPECT_EQ(height(bounded), 80);
  auto unbounded = make("t", nullptr, 60, 40);
  unbounded->resize(5000, 4000);
  EXPECT_EQ(width(unbounded), 5000);
  // When the limits cross the maximum wins.
  auto crossed = make("t", nullptr, 60, 40, true, rt::New<platform::Rectangle>(0, 0, 20, 10));
  // The bounds of 20 x 10 lie below the minimum of 50 x 30, so the upper limit has to be applied
  // last.
  EXPECT_EQ(width(crossed), 20);
  EXPECT_EQ(height(crossed), 10);
  // A window wider than its bounds ends left of them, its right edge on theirs.
  auto wide = make("t", nullptr, 200, 40);
  wide->updateBounds(rt::New<platform::Rectangle>(0, 0, 100, 300));
  wide->reposition(10, 10);
  // The right edge is at 100, so x is 100 - 200 = -100. Down the other axis the window's 40 pixels
  // fit into 300, and y stays at 10.
  EXPECT_EQ(wide->x, -100);
  EXPECT_EQ(wide->y, 10);
}

TEST_F(Windows, PartsSitWhereTheSizeSaysAndAnIconMovesTheTitle) {
  auto w = make("t", nullptr, 50, 30, true, nullptr, true);
  // The handle starts 10 pixels before the right and bottom edges: 50 - 10 = 40 and 30 - 10 = 20.
  EXPECT_EQ(part(w, "_handle").x, 40);
  EXPECT_EQ(part(w, "_handle").y, 20);
  EXPECT_EQ(part(w, "_closeButton").x, 39);
  EXPECT_EQ(part(w, "_closeButton").y, 3);
  EXPECT_DOUBLE_EQ(part(w, "_closeButton").alpha, Window::HEADER_ALPHA);
  EXPECT_EQ(part(w, "_title").x, 2);
  EXPECT_EQ(part(w, "_title").y, -1);
  EXPECT_EQ(part(w, "_background").y, Window::HEADER_HEIGHT);
  auto withIcon = make("t", rt::New<platform::BitmapData>(16, 9), 50, 30, false);
  // The title starts at 23, which is the icon's x of 5, its width of 16 and the 2 of a title
  // without an icon.
  EXPECT_EQ(part(withIcon, "_title").x, 23);
  EXPECT_EQ(part(withIcon, "_icon").x, 5);
  EXPECT_TRUE(get(withIcon, "_handle").isNull());
  // The shell windows are plain windows with the window's defaults.
  auto tracker = make<gx::Tracker>("t");
  EXPECT_TRUE(get(tracker, "_resizable").asBool());
  EXPECT_FALSE(get(tracker, "_closable").asBool());
  EXPECT_TRUE(get(tracker, "_alwaysOnTop").asBool());
  EXPECT_EQ(width(tracker), 0);
  EXPECT_TRUE(rt::isOfType(Value(tracker), rt::resolveClass("gx.system.debug.watch.Watch")));
}

TEST_F(Windows, DragByTheHeaderAndResizeByTheHandle) {
  auto w = onStage(100, 100, "t", nullptr, 50, 30);
  move(110, 105);
  EXPECT_TRUE(get(w, "_overHeader").asBool());
  EXPECT_FALSE(get(w, "_overHandle").asBool());
  press(110, 105);
  EXPECT_TRUE(get(w, "_dragging").asBool());
  move(300, 400);
  // The grab point stays under the pointer: the press was 10 and 5 pixels inside the window, so
  // (300, 400) puts it at (290, 395).
  EXPECT_EQ(w->x, 290);
  EXPECT_EQ(w->y, 395);
  // The release comes far outside the window and still ends the drag, which is why the window
  // listens on the stage and not on itself.
  release(600, 600);  // anywhere on the stage
  EXPECT_FALSE(get(w, "_dragging").asBool());
  move(700, 700);
  EXPECT_EQ(w->x, 290);

  // The handle from (40, 20) on.
  move(290 + 45, 395 + 25);
  EXPECT_TRUE(get(w, "_overHandle").asBool());
  EXPECT_FALSE(get(w, "_overHeader").asBool());
  press(290 + 45, 395 + 25);
  EXPECT_TRUE(get(w, "_resizing").asBool());
  move(290 + 100, 395 + 80);
  // The press was 5 pixels inside the handle on both axes. That offset comes off the pointer's 100
  // and 80, which leaves 95 and 75.
  EXPECT_EQ(width(w), 95);
  EXPECT_EQ(height(w), 75);
  release(0, 0);
  EXPECT_FALSE(get(w, "_resizing").asBool());
}

TEST_F(Windows, APointerAboveTheHeaderCountsAndOverBothADragWins) {
  auto w = onStage(100, 100, "t", nullptr, 50, 30);
  move(120, 95);  // five pixels above the window
  EXPECT_TRUE(get(w, "_overHeader").asBool());
  // A window so small that its handle lies in the header.
  w->minSize->setTo(10, 10);
  // The smaller minimum has to be set first, or this would be clamped to 50 x 30. At 20 x 12 the
  // handle starts at (10, 2), so the pointer at (15, 5) inside the window is over both it and the
  // header.
  w->resize(20, 12);
  move(115, 105);
  EXPECT_TRUE(get(w, "_overHeader").asBool());
  EXPECT_TRUE(get(w, "_overHandle").asBool());
  press(115, 105);
  EXPECT_TRUE(get(w, "_dragging").asBool());
  EXPECT_FALSE(get(w, "_resizing").asBool());
  release(115, 105);
}

TEST_F(Windows, IdsAndSavedVisibility) {
  ASSERT_TRUE(gx::GxG::save->data);
  // Without a saved entry the first window has to create the default list, so the test does not
  // depend on what an earlier run saved.
  gx::GxG::save->data->remove("windowSettings");
  auto first = make("t");
  EXPECT_EQ(first->get_id(), 0);
  ASSERT_NE(settings(), nullptr);
  EXPECT_EQ(settings()->values(), std::vector<Value>(10, Value(true)));
  EXPECT_TRUE(first->visible);
  // Takes the ids 1 to 9, the last ones that the default list of ten covers.
  for (int32_t i = 1; i < 10; ++i) EXPECT_TRUE(make("t")->visible);
  auto eleventh = make("t");
  EXPECT_EQ(eleventh->get_id(), 10);
  EXPECT_FALSE(eleventh->visible) << "no entry: hidden";
  EXPECT_EQ(settings()->length(), 10) << "loading writes nothing";
  make("t");
  auto thirteenth = make("t");
  EXPECT_EQ(thirteenth->get_id(), 12);
  thirteenth->setVisible(true);
  ASSERT_EQ(settings()->length(), 13);
  // Showing the window with id 12 stretches the list to 13 entries. The two before it had none and
  // are filled in as hidden.
  EXPECT_EQ(settings()->get(10), Value(false));
  EXPECT_EQ(settings()->get(11), Value(false));
  EXPECT_EQ(settings()->get(12), Value(true));
  first->toggleVisible();
  EXPECT_EQ(settings()->get(0), Value(false));
  EXPECT_EQ(Window::WINDOW_AMOUNT, 13);
  // A closable window has no entry: it writes nothing and takes no id.
  auto closable = make("t", nullptr, 0, 0, true, nullptr, true);
  closable->setVisible(false);
  // The first window also has id 0, so the id alone does not tell whether a window has a saved
  // entry.
  EXPECT_EQ(closable->get_id(), 0);
  EXPECT_EQ(settings()->length(), 13);
  EXPECT_EQ(settings()->get(0), Value(false));
  EXPECT_EQ(Window::WINDOW_AMOUNT, 13);
}

TEST_F(Windows, AToggleButtonMirrorsTheVisibility) {
  // Closable, so that changing its visibility writes nothing to the saved settings.
  auto w = make("t", nullptr, 0, 0, true, nullptr, true);
  auto button = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(4, 4), nullptr, true);
  w->toggleButton = button;
  w->setVisible(false);
  EXPECT_TRUE(button->toggled);
  EXPECT_NEAR(button->alpha, 0.3, 1e-12);
  w->setVisible(true);
  EXPECT_FALSE(button->toggled);
  EXPECT_EQ(button->alpha, 1.0);
  // Made outside make(), so TearDown does not know the button and the test destroys it.
  button->destroy();
}

TEST_F(Windows, CloseRunsTheMostDerivedDestroy) {
  auto tools = make<gx::Interaction>(rt::Ref<platform::Sprite>(rt::New<platform::Sprite>()));
  ASSERT_TRUE(get(tools, "_closeButton").isObject());
  tools->close();
  EXPECT_TRUE(get(tools, "selectedItems").isNull()) << "the interaction window's own destroy ran";
  EXPECT_TRUE(get(tools, "_header").isObject()) << "and not the base one";
  // The qualified call skips virtual dispatch and runs the base destroy, which the derived one has
  // just been shown not to call, so the header and the other base parts are cleaned up too.
  tools->Window::destroy();
}

TEST_F(Windows, DestroyBeforeOrAfterInitLeavesNoListener) {
  // The checks below ask whether the stage has a listener of this kind at all, so they mean
  // something only if none was there at the start.
  ASSERT_FALSE(stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE));
  // Before init: the "enterFrame" listener goes too, so a later stage hooks nothing.
  auto early = make("t", nullptr, 50, 30);
  early->destroy();
  EXPECT_FALSE(early->hasEventListener(platform::Event::ENTER_FRAME));
  root().addChild(early);
  // This is the frame on which a live window would hook its listeners.
  stage->onEnterFrame();
  EXPECT_FALSE(stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE));
  EXPECT_FALSE(early->hasEventListener(platform::MouseEvent::MOUSE_DOWN));

  // After init, taken off the stage first: the listeners leave the stage init used.
  auto late = onStage(100, 100, "t", nullptr, 50, 30, true, nullptr, true);
  EXPECT_TRUE(stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE));
  root().removeChild(late);
  // The window is off the stage by now, so destroy cannot reach the stage through its parent and
  // has to remember the one it was hooked to.
  late->destroy();
  EXPECT_FALSE(stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE));

  // Late calls and events on destroyed windows do nothing harmful.
  for (const auto& w : {early, late}) {
    w->resize(80, 80);
    w->updateSize();
    w->bound();
    w->setVisible(true);
    w->destroy();
  }
  // Puts the destroyed window back under the pointer. With a live header, the drag that follows
  // would move it away from 100.
  root().addChild(late);
  move(110, 105);
  press(110, 105);
  move(200, 200);
  release(200, 200);
  EXPECT_EQ(late->x, 100);

  // A window dropped without destroy takes its stage listeners with it.
  {
    // Made with rt::New and not make(), because the fixture's list would keep a reference and the
    // window would outlive this block.
    auto dropped = rt::New<Window>("t", nullptr, 50, 30);
    root().addChild(dropped);
    stage->onEnterFrame();
    root().removeChild(dropped);
  }
  move(10, 10);
  release(10, 10);
  EXPECT_FALSE(stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE));
}

}  // namespace
