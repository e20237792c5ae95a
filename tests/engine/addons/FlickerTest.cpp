// Flickers driven by the global timer manager in the real loop (120 steps a
// second), including one that is still running at a state switch.
#include <cmath>

#include "TransitionFixture.h"
#include "engine/addons/effects/GxFlicker.h"
#include "engine/core/GxTimerManager.h"
#include "engine/core/PluginFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/engine/addons/access/GxFlickerAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

using gxtest::GameBaseAccess;

namespace {

using gx::GxFlicker;
using gx::GxG;
using gx::GxObject;
using gxtest::FlickerAccess;
using rt::Value;

// Fixture with a running game and one visible object that belongs to no state. The flickers act on
// its visible flag, and the tests move time on with step.
class Flicker : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start();
    object = rt::New<GxObject>();
    object->visible = true;
  }
  rt::Ref<rt::Function> counting(int& calls, std::function<void()> also = {}) {
    // The counter is held by reference and the extra action by value, so a temporary may be passed
    // for the action but the counter must outlive the flicker.
    return rt::fn([&calls, also](rt::Args) {
      ++calls;
      if (also) also();
      return Value();
    });
  }
  // Steps until the predicate holds (at most n steps); answers the steps taken.
  int stepUntil(const std::function<bool()>& done, int n = 400) {
    // The predicate is asked before each step, so a condition that already holds gives 0, and one
    // that never holds gives n.
    int i = 0;
    while (i < n && !done()) {
      step();
      ++i;
    }
    return i;
  }
  rt::Ref<GxObject> object;
};

TEST_F(Flicker, DefaultsToggle24TimesThenEndVisibleWithOneCompletionWhileStillFlickering) {
  int progress = 0, completed = 0;
  bool flickeringInside = false;
  rt::Ref<GxFlicker> f;
  // Asks from inside the completion callback, where the object must still count as flickering.
  auto onComplete = counting(completed, [&] { flickeringInside = GxFlicker::isFlickering(object); });
  f = GxFlicker::flicker(object, 1, 0.04, true, true, onComplete, counting(progress));
  ASSERT_TRUE(f);
  // The run is counted in intervals: 1 / 0.04 = 25.
  EXPECT_EQ(f->timer->loops, 25);
  EXPECT_TRUE(GxFlicker::isFlickering(object));
  EXPECT_TRUE(object->visible);  // untouched until the first interval has passed
  int toggles = 0;
  bool last = object->visible;
  // The predicate also samples the flag between steps. An interval lasts 4.8 steps, so two toggles
  // cannot fall between two samples.
  const int steps = stepUntil([&] {
    if (object->visible != last) ++toggles;
    last = object->visible;
    return completed > 0;
  });
  EXPECT_NEAR(steps / 120.0, 1.0, 1.5 / 120);
  EXPECT_EQ(progress, 25);
  // After 24 changes the object is visible again, and endVisibility keeps it so at the 25th
  // interval. The samples see one change fewer than there are progress calls.
  EXPECT_EQ(toggles, 24);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(flickeringInside);
  EXPECT_FALSE(GxFlicker::isFlickering(object));
  EXPECT_TRUE(object->visible);
  // Released: back in the pool, cleared.
  EXPECT_EQ(FlickerAccess::_pool()->get_length(), 1);
  EXPECT_FALSE(f->object);
  EXPECT_FALSE(f->timer);
  step(240);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(progress, 25);
}

TEST_F(Flicker, EndVisibilityFalseAndALongUpdateTogglingOnce) {
  int progress = 0, completed = 0;
  // This run has 0.2 / 0.04 = 5 intervals, and each update by hand below covers two and a half of
  // them.
  GxFlicker::flicker(object, 0.2, 0.04, false, true, counting(completed), counting(progress));
  // One pass over several intervals toggles once; the count still completes.
  GxG::plugins->update(0.1);
  EXPECT_EQ(progress, 1);
  EXPECT_FALSE(object->visible);
  GxG::plugins->update(0.1);
  EXPECT_EQ(progress, 2);
  EXPECT_EQ(completed, 1);
  // A second toggle alone would have made the object visible, so the false here comes from
  // endVisibility.
  EXPECT_FALSE(object->visible);
  EXPECT_FALSE(GxFlicker::isFlickering(object));
}

TEST_F(Flicker, ADurationShorterThanTheIntervalBlinksUntilStopped) {
  // Both durations hold less than one whole interval, so the count comes to 0, which means a
  // flicker without an end.
  for (double duration : {0.03, 0.0}) {
    SCOPED_TRACE(duration);
    int progress = 0, completed = 0;
    GxFlicker::flicker(object, duration, 0.04, false, true, counting(completed), counting(progress));
    step(600);  // five seconds
    // Five seconds hold 125 intervals of 0.04 s; the lower bound leaves some slack for how they
    // fall on the steps.
    EXPECT_GE(progress, 120);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(GxFlicker::isFlickering(object));
    // Hidden by hand, so that the visible flag afterwards can only come from the stop.
    object->visible = false;
    GxFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);  // whatever endVisibility says
    EXPECT_FALSE(GxFlicker::isFlickering(object));
    const int before = progress;
    step(60);
    EXPECT_EQ(progress, before);
    EXPECT_EQ(completed, 0);
  }
  GxFlicker::stopFlickering(object);  // nothing runs: nothing happens
  EXPECT_TRUE(object->visible);
}

TEST_F(Flicker, ANegativeDurationBlinksForItsAbsoluteValue) {
  int completed = 0;
  GxFlicker::flicker(object, -0.2, 0.04, true, true, counting(completed));
  // The count is taken without its sign: 0.2 / 0.04 = 5 intervals, about 24 steps.
  const int steps = stepUntil([&] { return completed > 0; });
  EXPECT_NEAR(steps / 120.0, 0.2, 1.5 / 120);
}

TEST_F(Flicker, ForceRestartFalseKeepsTheRunningFlickerAndTrueStartsAgain) {
  int firstDone = 0, secondDone = 0;
  auto first = GxFlicker::flicker(object, 1, 0.04, true, true, counting(firstDone));
  step(10);
  // The fifth argument is forceRestart. With false the call answers the flicker that is running
  // and ignores the new duration, interval and callback.
  auto kept = GxFlicker::flicker(object, 5, 0.5, false, false, counting(secondDone));
  EXPECT_EQ(kept, first);
  EXPECT_EQ(kept->duration, 1);
  EXPECT_EQ(kept->interval, 0.04);
  EXPECT_TRUE(kept->endVisibility);
  // forceRestart: the old run stops (visible, no completion), a new one starts.
  object->visible = false;
  // The restart shows the object again, drops the first callback and counts anew: 0.5 / 0.1 = 5
  // intervals.
  auto restarted = GxFlicker::flicker(object, 0.5, 0.1, true, true, counting(secondDone));
  EXPECT_TRUE(object->visible);
  EXPECT_EQ(restarted->duration, 0.5);
  EXPECT_EQ(restarted->timer->loops, 5);
  const int steps = stepUntil([&] { return secondDone > 0; });
  EXPECT_NEAR(steps / 120.0, 0.5, 1.5 / 120);
  EXPECT_EQ(firstDone, 0);
}

TEST_F(Flicker, AnIntervalOfZeroBlinksAtTheStepsElapsedTime) {
  // One step is needed first, so that the elapsed time which replaces the interval of 0 has its
  // value of 1 / 120 s.
  step();
  ASSERT_NEAR(GxG::elapsed, 1.0 / 120, 1e-12);
  int progress = 0;
  auto f = GxFlicker::flicker(object, 0.1, 0, true, true, nullptr, counting(progress));
  EXPECT_EQ(f->interval, GxG::elapsed);
  // The run of 0.1 s has 12 intervals of one step each. Six steps give six toggles and leave it
  // running, hence the stop below.
  step(6);
  EXPECT_EQ(progress, 6);
  GxFlicker::stopFlickering(object);
}

TEST_F(Flicker, ACallbackMayStopOrRestartItsOwnFlicker) {
  // Stopped from the progress callback: no completion, unbound.
  int completed = 0;
  // The run has two intervals and is stopped in the first. The 12 steps below last 0.1 s, past the
  // 0.08 s at which it would have completed.
  GxFlicker::flicker(object, 0.08, 0.04, false, true, counting(completed),
                     rt::fn([this](rt::Args) {
                       GxFlicker::stopFlickering(object);
                       return Value();
                     }));
  step(12);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(GxFlicker::isFlickering(object));
  EXPECT_TRUE(object->visible);
  // Restarted from the completion callback: the new run (the same pooled
  // flicker) stays bound and completes in its turn.
  int runs = 0;
  rt::Ref<rt::Function> again;
  again = rt::fn([&](rt::Args) {
    // The callback starts a new run after the first and second completion and not after the third.
    // Three runs take 0.24 s, well within the 120 steps.
    if (++runs < 3) GxFlicker::flicker(object, 0.08, 0.04, true, true, again);
    return Value();
  });
  GxFlicker::flicker(object, 0.08, 0.04, true, true, again);
  step(120);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(GxFlicker::isFlickering(object));
  // One flicker in the pool after three runs shows that the restarts reused it and that it was
  // given back once.
  EXPECT_EQ(FlickerAccess::_pool()->get_length(), 1);
  again = nullptr;
}

TEST_F(Flicker, ASwitchDuringAFlickerStopsAndUnbindsIt) {
  // The old state is held here so that it can still be examined after the switch. The object is
  // added to it so that it belongs to the screen that closes.
  auto state = GameBaseAccess::_state(*game);
  state->add(object);
  int progress = 0, completed = 0;
  auto f = GxFlicker::flicker(object, 1, 0.04, true, true, counting(completed), counting(progress));
  // The switch has to come while the object is hidden, otherwise its visible flag afterwards would
  // prove nothing.
  stepUntil([&] { return !object->visible; });
  ASSERT_FALSE(object->visible);
  GxG::switchState(rt::New<gxtest::TState>("B"));
  // The switch takes effect in the next step, not in the call above.
  step();
  ASSERT_NE(current(), state);
  EXPECT_FALSE(state->exists);
  EXPECT_FALSE(GxFlicker::isFlickering(object));
  EXPECT_EQ(FlickerAccess::_boundObjects()->size(), 0u);
  EXPECT_TRUE(object->visible);  // stopped as stop does
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(f->object);  // back in the pool, holding nothing
  EXPECT_EQ(FlickerAccess::_pool()->get_length(), 1);
  const int before = progress;
  step(240);
  EXPECT_EQ(progress, before);
  EXPECT_EQ(completed, 0);
  // The pool serves the next screen.
  auto next = rt::New<GxObject>();
  // Getting the same flicker back shows that the one released by the switch can be bound to a new
  // object.
  EXPECT_EQ(GxFlicker::flicker(next), f);
  EXPECT_TRUE(GxFlicker::isFlickering(next));
}

TEST_F(Flicker, ByNameAndPool) {
  EXPECT_EQ(FlickerAccess::_pool()->classInfo().name(), "gx.util.GxPool_gx_effects_GxFlicker");
  Value cls = rt::resolveClass("gx.effects.GxFlicker");
  ASSERT_FALSE(cls.isNull());
  // Called by name with the object alone, the rest takes the defaults: a duration of 1 and an
  // interval of 0.04.
  Value f = rt::call(rt::getStatic(cls, "flicker"), {Value(object)});
  ASSERT_TRUE(f.as<GxFlicker>());
  EXPECT_EQ(f.as<GxFlicker>()->duration, 1);
  EXPECT_EQ(f.as<GxFlicker>()->interval, 0.04);
  EXPECT_EQ(rt::call(rt::getStatic(cls, "isFlickering"), {Value(object)}), Value(true));
  rt::call(rt::getStatic(cls, "stopFlickering"), {Value(object)});
  EXPECT_EQ(rt::call(rt::getStatic(cls, "isFlickering"), {Value(object)}), Value(false));
  // Without an object there is nothing to bind, and the answer is null.
  EXPECT_FALSE(GxFlicker::flicker(nullptr));
}

}  // namespace
