/*
 * Sends scripted input and window changes through the headless backend and checks what the stage,
 * its objects and the window report. Most tests add listeners, queue backend events, let a frame
 * deliver them and compare a log, so the order of events is tested along with their content. A few
 * call the API directly and look at the backend, the frame rate or the timer, with no frame in
 * between.
 */
#include <cmath>

#include "StageFixture.h"
#include "platform/display/Multitouch.h"

using namespace platform;
using gxtest::StageTest;

TEST_F(StageTest, WheelNotchesFlippedAndHorizontal) {
  std::vector<int32_t> deltas;
  stage->addEventListener(MouseEvent::MOUSE_WHEEL, rt::fn([&](rt::Args args) {
    deltas.push_back(rt::arg(args, 0).as<MouseEvent>()->delta);
    return rt::Value();
  }));
  os().queueWheel(0, 1);
  os().queueWheel(0, -1);
  // The flipped flag reverses the sign, so a notch of 1 arrives as -1.
  os().queueWheel(0, 1, true);
  os().queueWheel(1, 0);  // horizontal only: not sent
  os().queueWheel(0, 3);
  app->runFrame();
  EXPECT_EQ(deltas, (std::vector<int32_t>{1, -1, -1, 3}));
}

TEST_F(StageTest, LeavingSendsMouseLeaveAndKeepsThePointer) {
  auto a = gxtest::box(10, 20, 100, 100, "a");
  root->addChild(a);
  a->addEventListener(MouseEvent::MOUSE_OVER, logger("over a"));
  a->addEventListener(MouseEvent::MOUSE_OUT, logger("out a"));
  stage->addEventListener(Event::MOUSE_LEAVE, logger("leave"));
  os().queueMouse(OsEvent::Type::MouseMove, 30, 40);
  // The object under the pointer gets its out event before the stage hears of the leave. The last
  // position stays readable: (30, 40) on the stage, which is (20, 20) inside the box at (10, 20).
  os().queueSimple(OsEvent::Type::MouseLeave);
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"over a", "out a", "leave"}));
  EXPECT_EQ(stage->get_mouseX(), 30);
  EXPECT_EQ(stage->get_mouseY(), 40);
  EXPECT_EQ(a->get_mouseX(), 20);
  EXPECT_EQ(a->get_mouseY(), 20);
}

TEST_F(StageTest, MovingBetweenObjectsSendsOutThenOver) {
  auto a = gxtest::box(0, 0, 50, 50, "a"), b = gxtest::box(100, 0, 50, 50, "b");
  root->addChild(a);
  root->addChild(b);
  a->addEventListener(MouseEvent::MOUSE_OUT, logger("out a"));
  b->addEventListener(MouseEvent::MOUSE_OVER, logger("over b"));
  b->addEventListener(MouseEvent::MOUSE_MOVE, logger("move b"));
  os().queueMouse(OsEvent::Type::MouseMove, 500, 500);  // over the bare stage first (a leak check in sanitizer builds)
  os().queueMouse(OsEvent::Type::MouseMove, 10, 10);
  // This single move produces all three log entries: out of the old object, over the new one, then
  // the move itself. Entering a is not logged, as nothing listens for it.
  os().queueMouse(OsEvent::Type::MouseMove, 110, 10);
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"out a", "over b", "move b"}));
}

TEST_F(StageTest, TextInputCarriesUtf8) {
  std::string text;
  stage->addEventListener(TextEvent::TEXT_INPUT, rt::fn([&](rt::Args args) {
    text = rt::arg(args, 0).as<TextEvent>()->text;
    return rt::Value();
  }));
  // Turning text input on at the window must reach the backend too.
  stage->window->set_textInputEnabled(true);
  EXPECT_TRUE(os().textInput());
  // Two bytes that form one character; they must arrive together and unchanged.
  os().queueText("\xC3\xA9");
  app->runFrame();
  EXPECT_EQ(text, "\xC3\xA9");
}

TEST_F(StageTest, InsideResizeTheSizeIsAlreadyNew) {
  std::vector<std::string> sizes;
  stage->addEventListener(Event::RESIZE, rt::fn([&](rt::Args) {
    // The size is read inside the listener, since a check after the frame could not tell whether
    // it was already new when the event was sent.
    sizes.push_back(std::to_string(stage->get_stageWidth()) + "x" + std::to_string(stage->get_stageHeight()));
    return rt::Value();
  }));
  os().setDrawableSize(800, 600);
  app->runFrame();
  app->runFrame();  // unchanged: no second event
  // A resize asked for by the program sends the same event as one that comes from the system.
  stage->window->resize(1024, 768);
  app->runFrame();
  EXPECT_EQ(sizes, (std::vector<std::string>{"800x600", "1024x768"}));
  EXPECT_EQ(stage->window->get_width(), 1024);
}

TEST_F(StageTest, FullScreenSendsFullScreenThenResize) {
  auto note = [&](const char* what) {
    return rt::fn([&, what](rt::Args) {
      // Notes the stage width at the moment of the event. Going to full screen, the first event
      // still sees the old 1280 and the resize sees 1920; going back it is the reverse.
      log.push_back(std::string(what) + " " + std::to_string(stage->get_stageWidth()));
      return rt::Value();
    });
  };
  stage->addEventListener(FullScreenEvent::FULL_SCREEN, note("fullScreen"));
  stage->addEventListener(Event::RESIZE, note("resize"));
  stage->set_displayState(StageDisplayState::FULL_SCREEN);
  EXPECT_TRUE(os().fullScreen());
  app->runFrame();  // the drawable change is already known: no extra resize
  stage->set_displayState("sideways");  // not a display state: ignored
  EXPECT_EQ(stage->get_displayState(), StageDisplayState::FULL_SCREEN);
  // No frame runs after this, so the log shows that both events are sent inside the setter.
  stage->set_displayState(StageDisplayState::NORMAL);
  EXPECT_EQ(log, (std::vector<std::string>{"fullScreen 1280", "resize 1920", "fullScreen 1920", "resize 1280"}));
}

TEST_F(StageTest, FocusGoesToTheWindowThenTheStage) {
  // The window's listener gets true for focus gained and false for lost. It is told before the
  // stage event in both directions.
  stage->window->addFocusListener(rt::fn([&](rt::Args args) {
    log.push_back(rt::arg(args, 0).asBool() ? "window in" : "window out");
    return rt::Value();
  }));
  stage->addEventListener(Event::DEACTIVATE, logger("deactivate"));
  stage->addEventListener(Event::ACTIVATE, logger("activate"));
  os().queueSimple(OsEvent::Type::FocusLost);
  os().queueSimple(OsEvent::Type::FocusGained);
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"window out", "deactivate", "window in", "activate"}));
}

TEST_F(StageTest, MouseHideAndShowDriveTheSystemCursor) {
  // Hiding and showing take effect at once, without a frame.
  Mouse::hide();
  EXPECT_FALSE(os().cursorVisible());
  Mouse::show();
  EXPECT_TRUE(os().cursorVisible());
}

TEST_F(StageTest, FrameRateIgnoresZeroNegativeAndNonFinite) {
  stage->set_frameRate(120);
  // Both the stage and the application must keep 120, so a bad value may not slip through to
  // either of them.
  for (double bad : {0.0, -5.0, std::nan(""), double(INFINITY)}) {
    stage->set_frameRate(bad);
    EXPECT_EQ(stage->get_frameRate(), 120);
    EXPECT_EQ(app->get_frameRate(), 120);
  }
}

TEST_F(StageTest, GetTimerIsWhatTheTestClockSays) {
  // The fraction is cut off and not rounded: 1234.9 reads as 1234.
  app->manualClock()->set(1234.9);
  EXPECT_EQ(Lib::getTimer(), 1234);
  // The same answer must come through a lookup by name.
  rt::Value t = rt::call(rt::getStatic(rt::resolveClass("stagekit.Lib"), "getTimer"), {});
  EXPECT_EQ(t.asInt(), 1234);
}

// Touches go to the stage, in arrival order, even over an object that takes
// the mouse.
TEST_F(StageTest, TouchesGoToTheStageInArrivalOrder) {
  // The box covers each touch point used below, so a touch sent to the object under it would be
  // logged as " not on the stage".
  root->addChild(gxtest::box(0, 0, 500, 500, "a"));
  std::vector<std::string> got;
  auto record = rt::fn([&](rt::Args args) {
    auto* e = rt::arg(args, 0).as<TouchEvent>();
    // rt::Value prints 30 as "30" and 10.5 as "10.5", where std::to_string would add trailing
    // zeros.
    got.push_back(e->type + " " + std::to_string(e->touchPointID) + " " + rt::Value(e->stageX).toString() + "," +
                  rt::Value(e->stageY).toString() + (e->target.get() == stage.get() ? "" : " not on the stage"));
    return rt::Value();
  });
  for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
    stage->addEventListener(type, record);
  // Two touches overlap, so the log shows that events keep the queue's order and are not grouped
  // by touch.
  os().queueTouch(OsEvent::Type::TouchDown, 3, 10.5, 20.25);
  os().queueTouch(OsEvent::Type::TouchDown, 4, 30, 40);
  os().queueTouch(OsEvent::Type::TouchMove, 3, 11.5, 21);
  os().queueTouch(OsEvent::Type::TouchUp, 4, 30, 40);
  app->runFrame();
  EXPECT_EQ(got, (std::vector<std::string>{"touchBegin 3 10.5,20.25", "touchBegin 4 30,40", "touchMove 3 11.5,21",
                                           "touchEnd 4 30,40"}));
}

TEST_F(StageTest, MultitouchAnswersTheLimitOnlyWithATouchDevice) {
  EXPECT_EQ(Multitouch::get_maxTouchPoints(), 0);
  os().setTouchDevice(true);
  EXPECT_EQ(Multitouch::get_maxTouchPoints(), Multitouch::kMaxTouchPoints);
  EXPECT_EQ(rt::getStatic(rt::resolveClass("stagekit.ui.Multitouch"), "maxTouchPoints"),
            rt::Value(Multitouch::kMaxTouchPoints));
  // Set by name and read back natively, which shows that both ways reach the same static; the
  // constant TOUCH_POINT holds "touchPoint".
  rt::setStatic(rt::resolveClass("stagekit.ui.Multitouch"), "inputMode",
                rt::getStatic(rt::resolveClass("stagekit.ui.MultitouchInputMode"), "TOUCH_POINT"));
  EXPECT_EQ(Multitouch::inputMode, "touchPoint");
  // The mode is static and would otherwise carry over into later tests.
  Multitouch::inputMode.clear();
}
