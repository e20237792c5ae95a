#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/core/SignalFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxTimerAccess.h"
#include "tests/engine/core/access/GxTimerManagerAccess.h"

using gxtest::TimerAccess;

using gx::GxTimer;
using gx::GxTimerManager;
using rt::Ref;
using rt::Value;

namespace {

class Timers : public gxtest::CoreTest {
 protected:
  void SetUp() override {
    gxtest::CoreTest::SetUp();
    manager = rt::New<GxTimerManager>();
  }
  void TearDown() override {
    manager->destroy();
    manager = nullptr;
    gxtest::CoreTest::TearDown();
  }
  Ref<GxTimer> timer() { return rt::New<GxTimer>(manager); }
  // Counts its calls; then runs the action, if any.
  Ref<rt::Function> counter(int* calls, std::function<void(GxTimer&)> action = nullptr) {
    return rt::fn([calls, action](rt::Args a) {
      ++*calls;
      if (action) action(*rt::arg(a, 0).as<GxTimer>());
      return Value();
    });
  }
  size_t listed() const { return gxtest::Access<GxTimerManager>::timerCount(*manager); }
  Ref<GxTimerManager> manager;
};

}  // namespace

TEST_F(Timers, StartDefaultsAndNegativeArguments) {
  int calls = 0;
  auto t = timer();
  t->start(1, counter(&calls));
  EXPECT_EQ(listed(), 1u);
  manager->update(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(t->get_progress(), 0.5);
  manager->update(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  EXPECT_EQ(listed(), 0u);

  // start() by name with no arguments: one loop of 1 s.
  int byName = 0;
  auto u = timer();
  rt::callMethod(Value(u), "start", rt::Args());
  u->onComplete = counter(&byName);
  EXPECT_DOUBLE_EQ(u->time, 1);
  EXPECT_EQ(u->loops, 1);

  // start(-2, f, -3): three loops of 2 s.
  calls = 0;
  t->start(-2, counter(&calls), -3);
  EXPECT_EQ(t->time, 2);
  EXPECT_EQ(t->loops, 3);
  for (int i = 0; i < 5; ++i) manager->update(2);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(byName, 1);

  // start(0.5, f, 0): every half second for ever; loopsLeft goes negative.
  calls = 0;
  t->start(0.5, counter(&calls), 0);
  manager->update(0.5);
  EXPECT_EQ(t->get_loopsLeft(), -1);
  for (int i = 0; i < 9; ++i) manager->update(0.5);
  EXPECT_EQ(calls, 10);
  EXPECT_FALSE(t->finished);
  t->cancel();
  EXPECT_EQ(listed(), 0u);
}

TEST_F(Timers, SeveralLoopsInOneUpdateGiveOneCall) {
  int calls = 0;
  auto t = timer();
  t->start(1, counter(&calls), 3);
  manager->update(2.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->get_elapsedLoops(), 2);
  EXPECT_DOUBLE_EQ(t->get_elapsedTime(), 0.5);
  EXPECT_DOUBLE_EQ(t->get_timeLeft(), 0.5);
  EXPECT_FALSE(t->finished);
  EXPECT_EQ(listed(), 1u);
  manager->update(0.5);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(listed(), 0u);
  EXPECT_FALSE(TimerAccess::_inManager(*t));
}

TEST_F(Timers, ZeroTime) {
  struct Row {
    int32_t loops;
    int updates;
    int calls;
    int32_t elapsedLoops;
    bool finished;
  } rows[] = {
      {5, 3, 1, 5, true},   // all five loops in the first update, one call
      {0, 3, 3, 3, false},  // for ever: one loop and one call per update
  };
  for (const Row& r : rows) {
    int calls = 0;
    auto t = timer();
    t->start(0, counter(&calls), r.loops);
    for (int i = 0; i < r.updates; ++i) manager->update(1.0 / 60);
    EXPECT_EQ(calls, r.calls) << r.loops;
    EXPECT_EQ(t->get_elapsedLoops(), r.elapsedLoops) << r.loops;
    EXPECT_EQ(t->finished, r.finished) << r.loops;
    EXPECT_EQ(t->get_progress(), 0);
    t->cancel();
  }
}

TEST_F(Timers, CompletionFunctions) {
  // reset() in the completion function runs the timer again.
  int calls = 0;
  auto t = timer();
  t->start(1, counter(&calls, [&calls](GxTimer& self) {
             if (calls == 1) self.reset();
           }));
  manager->update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->finished);
  EXPECT_EQ(listed(), 1u);
  manager->update(1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(t->finished);

  // A timer cancelled by an earlier completion of the same update still gets
  // its call, with finished on.
  auto first = timer(), second = timer();
  GxTimer* secondRaw = second.get();
  std::vector<bool> finishedWhenCalled;
  first->start(1, rt::fn([secondRaw](rt::Args) {
                 secondRaw->cancel();
                 return Value();
               }),
               0);
  second->start(1, rt::fn([&finishedWhenCalled](rt::Args a) {
                  finishedWhenCalled.push_back(rt::arg(a, 0).as<GxTimer>()->finished);
                  return Value();
                }),
                0);
  manager->update(1);
  EXPECT_EQ(finishedWhenCalled, (std::vector<bool>{true}));
  first->cancel();

  // An error from a completion function reaches the caller; the next update
  // still works.
  int after = 0;
  auto failing = timer();
  failing->start(1, rt::fn([](rt::Args) -> Value { throw rt::Error(Value("failed")); }), 2);
  auto other = timer();
  other->start(1, counter(&after), 2);
  EXPECT_THROW(manager->update(1), rt::Error);
  EXPECT_EQ(after, 0);
  failing->onComplete = nullptr;
  manager->update(1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(listed(), 0u);
}

TEST_F(Timers, CompleteAllAlwaysReturns) {
  int calls = 0;
  auto plain = timer();
  plain->start(1, counter(&calls), 3);
  auto forever = timer();
  int foreverCalls = 0;
  forever->start(1, counter(&foreverCalls), 0);
  manager->completeAll();
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(plain->finished);
  EXPECT_EQ(foreverCalls, 0);  // loops for ever: left alone

  // A callback that restarts its own timer, and one that pauses another.
  int restarts = 0, pauses = 0;
  auto restarting = timer();
  restarting->start(1, counter(&restarts, [](GxTimer& self) { self.reset(); }), 2);
  auto paused = timer();
  auto pausing = timer();
  GxTimer* pausedRaw = paused.get();
  pausing->start(1, counter(&pauses, [pausedRaw](GxTimer&) { pausedRaw->active = false; }), 1);
  int pausedCalls = 0;
  paused->start(1, counter(&pausedCalls), 2);
  manager->completeAll();
  EXPECT_EQ(restarts, 3);  // loops left + 1 passes
  EXPECT_EQ(pauses, 1);
  EXPECT_LE(pausedCalls, 3);
  EXPECT_FALSE(paused->finished);
  restarting->cancel();
  paused->cancel();
  forever->cancel();
}

TEST_F(Timers, AStateSwitchEmptiesTheList) {
  int kept = 0, dropped = 0;
  auto keep = timer(), drop = timer();
  keep->start(1, counter(&kept), 0);
  drop->start(1, counter(&dropped), 0);
  gx::GxG::signals->preStateSwitch->dispatch0();
  EXPECT_EQ(listed(), 0u);
  // The flags stay as they were; a timer started again joins again.
  EXPECT_TRUE(keep->active);
  EXPECT_FALSE(TimerAccess::_inManager(*keep));
  keep->start(1, counter(&kept), 0);
  for (int i = 0; i < 3; ++i) manager->update(1);
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(dropped, 0);
  // Once destroyed the manager listens no more.
  manager->destroy();
  EXPECT_FALSE(gx::GxG::signals->preStateSwitch->has(rt::bind(manager.get(), &GxTimerManager::clear)));
}

TEST_F(Timers, ForEachAndByName) {
  EXPECT_NO_THROW(manager->forEach(nullptr));
  auto t = timer();
  t->start(5);
  try {
    manager->forEach(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value().toString(), "Null Function Pointer");
  }
  int seen = 0;
  manager->forEach(counter(&seen));
  EXPECT_EQ(seen, 1);

  // Fields by name, in declaration order, and the properties.
  EXPECT_EQ(rt::fields(Value(t)),
            (std::vector<std::string>{"manager", "time", "loops", "active", "finished", "_timeCounter", "_loopsCounter",
                                      "_inManager", "timeLeft", "elapsedTime", "loopsLeft", "elapsedLoops",
                                      "progress"}));
  EXPECT_EQ(rt::getProperty(Value(t), "loopsLeft"), Value(1));
  EXPECT_EQ(rt::field(Value(t), "manager"), Value(manager));
  // Without a manager given, a timer takes the global one.
  gx::GxTimer::globalManager = manager;
  EXPECT_EQ(rt::New<GxTimer>()->manager, manager);
  gx::GxTimer::globalManager = nullptr;
  EXPECT_FALSE(manager->visible);
  t->cancel();
}
