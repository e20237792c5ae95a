// The touch manager (GxG.touches) and its touches on the game fixture: touch
// events go through the stage's translation of OS events, steps are the input
// front end's update (which keeps GxG.swipes for the test to read).
#include <algorithm>
#include <functional>

#include "InputFixture.h"
#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouchManager.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/access/GxTouchManagerAccess.h"

using gx::GxG;
using gxtest::TouchManagerAccess;
using S = gx::GxInputStatus;
using T = platform::OsEvent::Type;

namespace gxtest {
namespace {

class TouchTest : public InputTest {
 protected:
  gx::GxTouchManager& touches() { return *GxG::touches; }
  void send(T type, int32_t id, double x = 0, double y = 0) {
    platform::OsEvent e;
    e.type = type, e.touchId = id, e.x = x, e.y = y;
    stage->onOsEvent(e);
  }
  void begin(int32_t id, double x = 0, double y = 0) { send(T::TouchDown, id, x, y); }
  void move(int32_t id, double x, double y) { send(T::TouchMove, id, x, y); }
  void end(int32_t id) { send(T::TouchUp, id); }
  void inputs() {
    GxG::inputs->update();
    expectInvariant();
  }
  static int32_t state(const rt::Ref<gx::GxTouch>& t) { return t->input->current; }
  // A touch is cached under its id exactly while it is listed, and never
  // both listed and retired.
  void expectInvariant() {
    auto& cache = TouchManagerAccess::_touchesCache(touches());
    auto& inactive = TouchManagerAccess::_inactiveTouches(touches());
    EXPECT_EQ(cache.size(), touches().list.size());
    for (const auto& t : touches().list) {
      EXPECT_EQ(touches().getByID(t->get_touchPointID()), t);
      EXPECT_EQ(std::count(inactive.begin(), inactive.end(), t), 0);
    }
  }
};

TEST_F(TouchTest, LifeOfOneFinger) {
  game->ticks = 1000;
  begin(4, 100, 50);
  auto t = touches().getByID(4);
  ASSERT_TRUE(t);
  EXPECT_EQ(state(t), S::JUST_PRESSED);
  EXPECT_EQ(t->justPressedTimeInTicks, -1);  // recorded by the step, not the event

  struct Step {
    std::function<void()> events;  // before the step
    int32_t ticks;
    int32_t state;
    bool listed;
    size_t swipes;
  };
  const Step steps[] = {
      {[] {}, 1000, S::JUST_PRESSED, true, 0},
      {[] {}, 1100, S::PRESSED, true, 0},
      {[&] { move(4, 130, 70); }, 1200, S::PRESSED, true, 0},
      {[&] { end(4); }, 1500, S::JUST_RELEASED, true, 1},
      {[] {}, 1600, S::RELEASED, true, 0},
      {[] {}, 1700, S::RELEASED, false, 0},
  };
  int row = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(row++);
    GxG::swipes.clear();
    s.events();
    game->ticks = s.ticks;
    inputs();
    EXPECT_EQ(state(t), s.state);
    EXPECT_EQ(!touches().list.empty(), s.listed);
    ASSERT_EQ(GxG::swipes.size(), s.swipes);
  }
  // Recorded at the first step, and kept.
  EXPECT_EQ(t->justPressedTimeInTicks, 1000);
  EXPECT_EQ(t->justPressedPosition->x, 100);
  EXPECT_EQ(t->justPressedPosition->y, 50);
  EXPECT_EQ(TouchManagerAccess::_inactiveTouches(touches()).back(), t);
  EXPECT_FALSE(touches().getByID(4));
}

TEST_F(TouchTest, AMoveUpdatesThePositionAtOnceAndTheLiftRecordsOneSwipe) {
  game->ticks = 1000;
  begin(4, 100, 50);
  inputs();
  move(4, 130, 90);  // no step between: the pointer fields are new already
  auto t = touches().getByID(4);
  EXPECT_EQ(t->x, 130);
  EXPECT_EQ(t->y, 90);
  EXPECT_EQ(t->screenX, 130);
  EXPECT_EQ(t->screenY, 90);
  inputs();
  end(4);
  game->ticks = 1500;
  GxG::swipes.clear();
  inputs();
  ASSERT_EQ(GxG::swipes.size(), 1u);
  const auto& swipe = *GxG::swipes[0];
  EXPECT_EQ(swipe.ID, 4);
  EXPECT_EQ(swipe.startPosition, t->justPressedPosition);  // the touch's own point
  EXPECT_EQ(swipe.startPosition->x, 100);
  EXPECT_EQ(swipe.endPosition->x, 130);
  EXPECT_EQ(swipe.endPosition->y, 90);
  EXPECT_DOUBLE_EQ(swipe.get_duration(), 0.5);
  EXPECT_DOUBLE_EQ(swipe.get_distance(), 50);
}

TEST_F(TouchTest, ATapBetweenTwoStepsIsNeverJustPressed) {
  // A fresh touch: the swipe starts at (0, 0) and tick -1.
  game->ticks = 300;
  begin(1, 40, 30);
  end(1);
  inputs();
  auto t = touches().getByID(1);
  EXPECT_EQ(state(t), S::JUST_RELEASED);
  ASSERT_EQ(GxG::swipes.size(), 1u);
  EXPECT_EQ(GxG::swipes[0]->startPosition->x, 0);
  EXPECT_EQ(GxG::swipes[0]->startPosition->y, 0);
  EXPECT_DOUBLE_EQ(GxG::swipes[0]->get_duration(), (300 - -1) / 1000.0);
  inputs();
  inputs();  // retired

  // The same object again, pressed once at (10, 20) at tick 500 ...
  game->ticks = 500;
  begin(2, 10, 20);
  EXPECT_EQ(touches().getByID(2), t);
  inputs();
  end(2);
  inputs();
  inputs();
  inputs();
  // ... then tapped between two steps: the swipe starts at that press.
  GxG::swipes.clear();
  game->ticks = 900;
  begin(3, 60, 60);
  end(3);
  inputs();
  EXPECT_EQ(state(t), S::JUST_RELEASED);
  ASSERT_EQ(GxG::swipes.size(), 1u);
  EXPECT_EQ(GxG::swipes[0]->startPosition->x, 10);
  EXPECT_EQ(GxG::swipes[0]->startPosition->y, 20);
  EXPECT_DOUBLE_EQ(GxG::swipes[0]->get_duration(), 0.4);
}

TEST_F(TouchTest, ABeginForAnActiveIdPressesThatTouchAgain) {
  struct Row {
    const char* name;
    std::function<void()> reach;  // after the first begin
    int32_t before, after;
  };
  const Row rows[] = {
      {"just pressed", [] {}, S::JUST_PRESSED, S::PRESSED},
      {"pressed", [&] { inputs(), inputs(); }, S::PRESSED, S::PRESSED},
      {"just released", [&] { inputs(), inputs(), end(8); }, S::JUST_RELEASED, S::JUST_PRESSED},
      {"released", [&] { inputs(), inputs(), end(8), inputs(), inputs(); }, S::RELEASED, S::JUST_PRESSED},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    touches().reset();
    begin(8, 5, 5);
    auto t = touches().getByID(8);
    r.reach();
    ASSERT_EQ(state(t), r.before);
    begin(8, 25, 35);
    EXPECT_EQ(state(t), r.after);
    EXPECT_EQ(touches().getByID(8), t);
    EXPECT_EQ(touches().list.size(), 1u);
    EXPECT_EQ(t->screenX, 25);  // moved to the new contact
    expectInvariant();
  }
}

TEST_F(TouchTest, RetiredTouchesAreReusedLastRetiredFirst) {
  begin(5, 10, 10);
  begin(9, 20, 20);
  expectInvariant();
  ASSERT_EQ(touches().list.size(), 2u);
  auto first = touches().list[0], second = touches().list[1];
  EXPECT_EQ(touches().getByID(9), second);
  EXPECT_EQ(touches().getByID(5), first);
  EXPECT_EQ(touches().getFirst(), first);
  EXPECT_FALSE(touches().getByID(6));
  inputs();
  end(5);
  end(9);
  for (int i = 0; i < 3; ++i) inputs();
  EXPECT_TRUE(touches().list.empty());
  // The backward walk retires 9 before 5, so 5 is on top of the stack.
  auto& inactive = TouchManagerAccess::_inactiveTouches(touches());
  ASSERT_EQ(inactive.size(), 2u);
  EXPECT_EQ(inactive.back(), first);
  begin(11, 30, 30);
  EXPECT_EQ(touches().getByID(11), first);
  EXPECT_EQ(state(first), S::JUST_PRESSED);
  expectInvariant();
  begin(12, 40, 40);
  EXPECT_EQ(touches().getByID(12), second);
  begin(13, 50, 50);  // the store is empty: a new touch
  EXPECT_NE(touches().getByID(13), first);
  EXPECT_NE(touches().getByID(13), second);
  EXPECT_EQ(touches().list.size(), 3u);
  expectInvariant();
}

TEST_F(TouchTest, JustStartedAndJustReleasedFillTheCallersArray) {
  EXPECT_FALSE(touches().getFirst());
  EXPECT_EQ(touches().justStarted()->length(), 0);
  begin(1);
  begin(2);
  inputs();
  inputs();
  begin(3);
  end(2);
  auto array = rt::newArray({rt::Value("old"), rt::Value(7)});
  auto started = touches().justStarted(array);
  EXPECT_EQ(started, array);  // the same array, emptied first
  ASSERT_EQ(array->length(), 1);
  EXPECT_EQ(array->get(0), rt::Value(touches().getByID(3)));
  auto released = touches().justReleased(array);
  EXPECT_EQ(released, array);
  ASSERT_EQ(array->length(), 1);
  EXPECT_EQ(array->get(0), rt::Value(touches().getByID(2)));
  // By name, with the default: a new array each time.
  auto byName = rt::callMethod(rt::Value(GxG::touches), "justStarted", rt::Args());
  ASSERT_TRUE(byName.as<rt::Array>());
  EXPECT_EQ(byName.as<rt::Array>()->length(), 1);
}

TEST_F(TouchTest, FocusLossRetiresAtOnceWithoutASwipe) {
  begin(3, 10, 10);
  inputs();
  auto t = touches().getByID(3);
  send(T::FocusLost, 0);  // auto-pause is on: the game passes it to the inputs
  EXPECT_TRUE(touches().list.empty());
  EXPECT_FALSE(touches().getByID(3));
  EXPECT_EQ(TouchManagerAccess::_inactiveTouches(touches()).back(), t);
  EXPECT_EQ(state(t), S::RELEASED);
  move(3, 90, 90);
  end(3);
  inputs();
  EXPECT_TRUE(touches().list.empty());
  EXPECT_TRUE(GxG::swipes.empty());
  EXPECT_EQ(t->screenX, 10);  // the late move was not applied
}

TEST_F(TouchTest, ScreenPositionMatchesTheMouseForTheSameStagePoint) {
  struct Row {
    const char* name;
    double scale;
    double gameX, gameY;
  };
  const Row rows[] = {{"scale 2", 2, 0, 0}, {"game object offset", 1, 40, 30}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    touches().reset();
    GxG::scaleMode->scale->set(r.scale, r.scale);
    game->x = r.gameX, game->y = r.gameY;
    platform::OsEvent e;
    e.type = T::MouseMove, e.x = 301, e.y = 203;
    stage->onOsEvent(e);
    begin(1, 301.9, 203.9);  // the event's position truncates toward zero first
    inputs();
    auto t = touches().getByID(1);
    EXPECT_EQ(t->screenX, GxG::mouse->screenX);
    EXPECT_EQ(t->screenY, GxG::mouse->screenY);
    EXPECT_EQ(t->x, GxG::mouse->x);
    EXPECT_EQ(t->y, GxG::mouse->y);
    EXPECT_EQ(t->screenX, int32_t((301 - r.gameX) / r.scale));
  }
}

TEST_F(TouchTest, AfterDestroyEverythingAnswersEmpty) {
  begin(1, 10, 10);
  begin(2, 20, 20);
  end(2);
  for (int i = 0; i < 3; ++i) inputs();  // 2 retired, 1 held
  auto held = touches().getByID(1);
  ASSERT_TRUE(held);
  GxG::swipes.clear();
  touches().destroy();
  EXPECT_TRUE(touches().list.empty());
  EXPECT_TRUE(TouchManagerAccess::_inactiveTouches(touches()).empty());
  EXPECT_TRUE(TouchManagerAccess::_touchesCache(touches()).empty());
  EXPECT_FALSE(touches().getFirst());
  EXPECT_FALSE(touches().getByID(1));
  EXPECT_EQ(touches().justStarted()->length(), 0);
  begin(5, 50, 50);
  move(1, 30, 30);
  end(1);
  inputs();
  EXPECT_TRUE(touches().list.empty());
  EXPECT_TRUE(GxG::swipes.empty());
  EXPECT_FALSE(held->get_pressed());
  EXPECT_FALSE(held->get_justPressed());
  EXPECT_FALSE(held->get_released());
  EXPECT_FALSE(held->get_justReleased());
  EXPECT_EQ(held->get_touchPointID(), 0);
  EXPECT_FALSE(held->justPressedPosition);
  held->update();  // nothing to advance
  held->recycle(1, 1, 3);
  EXPECT_EQ(held->get_touchPointID(), 0);
  EXPECT_EQ(rt::getProperty(rt::Value(held), "touchPointID"), rt::Value(0));
}

// Steady tapping reuses one touch object; the sanitizer build's leak check
// covers the touches, swipes and points made on the way.
TEST_F(TouchTest, AThousandTapsReuseOneTouch) {
  begin(1);
  auto t = touches().getByID(1);
  end(1);
  for (int i = 0; i < 3; ++i) inputs();
  GxG::swipes.clear();
  size_t swipes = 0;
  for (int32_t id = 2; id < 1002; ++id) {
    game->ticks = id * 10;
    begin(id, id % 300, id % 200);
    ASSERT_EQ(touches().getByID(id), t);
    inputs();
    end(id);
    for (int i = 0; i < 3; ++i) inputs();
    swipes += GxG::swipes.size();
    GxG::swipes.clear();
  }
  EXPECT_EQ(swipes, 1000u);
  EXPECT_TRUE(touches().list.empty());
  EXPECT_EQ(TouchManagerAccess::_inactiveTouches(touches()).size(), 1u);
}

// The whole path: the headless backend's events, the frame loop, the stage,
// the manager and the game's steps.
TEST_F(TouchTest, QueuedTouchesDriveTheManagerThroughTheFrameLoop) {
  app->runFrames(2);
  GameTest::os().queueTouch(T::TouchDown, 17, 100.7, 50.2);
  app->runFrame();
  ASSERT_EQ(touches().list.size(), 1u);
  auto t = touches().list[0];
  EXPECT_EQ(t->get_touchPointID(), 17);
  EXPECT_EQ(t->screenX, 100);
  EXPECT_EQ(t->screenY, 50);
  EXPECT_TRUE(t->get_pressed());
  GameTest::os().queueTouch(T::TouchMove, 17, 140, 60);
  GameTest::os().queueTouch(T::TouchUp, 17, 140, 60);
  app->runFrame();
  EXPECT_EQ(t->screenX, 140);
  EXPECT_FALSE(t->get_pressed());
  app->runFrames(10);
  EXPECT_TRUE(touches().list.empty());
}

TEST_F(TouchTest, TheFacadeAddsTheTouchManagerThirdAndKeepsItByName) {
  ASSERT_GE(GxG::inputs->list.size(), 4u);
  EXPECT_EQ(GxG::inputs->list[2].get(), static_cast<gx::IGxInputManager*>(GxG::touches.get()));
  EXPECT_EQ(rt::getClassName(rt::getClass(rt::Value(GxG::touches))), "gx.input.touch.GxTouchManager");
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.input.touch.GxTouchManager"), "maxTouchPoints"), rt::Value(0));
  EXPECT_EQ(rt::getStatic(rt::resolveClass("stagekit.ui.Multitouch"), "inputMode"), rt::Value("touchPoint"));
}

}  // namespace
}  // namespace gxtest
