// The tween base, driven through a manager with number tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/tweens/NumTween.h"
#include "tests/engine/tweens/access/GxTweenAccess.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"

using gxtest::Log;
using gxtest::TweenAccess;
using gxtest::TweenManagerAccess;
using gxtest::counter;
using gxtest::logTo;
using gxtest::opts;
using rt::Value;

namespace {

class TweenBase : public gxtest::TweenTest {};

TEST_F(TweenBase, TypeSubstitutionsAndDefaultWrittenIntoOptions) {
  struct Case { int in, stored; bool backward; };
  // 16 is the backward flag. Alone it gains the persistent type (16 + 1 = 17), while 20 and 18
  // already carry ping-pong (4) or looping (2) and stay as they are. 0 becomes the one-shot, 8.
  for (Case c : {Case{0, 8, false}, Case{16, 17, true}, Case{20, 20, true}, Case{18, 18, true}}) {
    auto t = manager->num(0, 1, 1, opts({{"type", Value(c.in)}}));
    EXPECT_EQ(t->type, c.stored) << c.in;
    EXPECT_EQ(t->backward, c.backward) << c.in;
  }
  // The default is written back into the caller's own record, so a record reused for another tween
  // already carries a type.
  auto empty = rt::newRecord();
  manager->num(0, 1, 1, empty);
  EXPECT_EQ(empty->get("type").asInt(), 8);
  // A type that is no number runs as a one-shot and stays in the record.
  auto odd = opts({{"type", Value("loop")}});
  EXPECT_EQ(manager->num(0, 1, 1, odd)->type, 8);
  EXPECT_EQ(odd->get("type").asString(), "loop");
  // A fraction truncates toward zero.
  EXPECT_EQ(manager->num(0, 1, 1, opts({{"type", Value(2.9)}}))->type, 2);
}

TEST_F(TweenBase, ZeroElapsedCallsUpdateBeforeStart) {
  Log log;
  manager->num(0, 1, 1, opts({{"onStart", logTo(log, "start")}, {"onUpdate", logTo(log, "update")}}));
  // With no time elapsed the tween has not passed its zero delay, so onStart waits for the next
  // update although onUpdate already runs.
  manager->update(0);
  manager->update(0.1);
  EXPECT_EQ(log, (Log{"update", "start", "update"}));
}

TEST_F(TweenBase, OneUpdateThroughDelayAndEnd) {
  struct Case { int type; double end; };
  for (Case c : {Case{8, 1}, Case{24, 0}}) {
    Log log;
    auto t = manager->num(0, 1, 1,
                          opts({{"type", Value(c.type)}, {"startDelay", Value(0.5)},
                                {"onStart", logTo(log, "start")}, {"onUpdate", logTo(log, "update")},
                                {"onComplete", logTo(log, "complete")}}));
    // One step of 2 seconds covers both the delay (0.5) and the duration (1). Start and complete
    // are still called, in that order, but the finishing update does not call onUpdate. Type 24 is
    // the backward one-shot (16 + 8), so its scale ends at 0.
    manager->update(2);
    EXPECT_EQ(log, (Log{"start", "complete"})) << c.type;
    EXPECT_EQ(t->scale, c.end) << c.type;
    EXPECT_TRUE(t->finished);
  }
}

TEST_F(TweenBase, PingPongLoopDelayAndPersistentRestart) {
  auto p = manager->num(0, 1, 1, opts({{"type", Value(4)}}));
  std::vector<double> scales;
  for (int i = 0; i < 9; ++i) {
    manager->update(0.25);
    scales.push_back(p->scale);
  }
  // Four steps up and four down; the ninth is already on the way up again, with no pause at either
  // end.
  EXPECT_EQ(scales, (std::vector<double>{0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, 0.25}));
  p->cancel();

  // Looping: the second run waits loopDelay (0.5) before it starts.
  int starts = 0;
  manager->num(0, 1, 0.5, opts({{"type", Value(2)}, {"loopDelay", Value(0.5)}, {"onStart", counter(starts)}}));
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    manager->update(0.25);
    seen.push_back(starts);
  }
  // The first run ends at 0.5 and the delay is used up at 1.0, but a run starts only once the time
  // is past its delay, so the second onStart comes at 1.25.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 2}));
  // Removes the looping tween, which would otherwise go on raising the counter that the next part
  // resets and shares.
  manager->clear();

  // Persistent: started again, it waits loopDelay (0.25), not startDelay (1).
  starts = 0;
  auto t = manager->num(0, 1, 0.5,
                        opts({{"type", Value(1)}, {"startDelay", Value(1)}, {"loopDelay", Value(0.25)},
                              {"onStart", counter(starts)}}));
  // Six steps make 1.5 seconds, exactly the start delay plus the duration. The finished tween
  // turns inactive but keeps its place in the list, so it can be started again.
  run(6, 0.25);
  EXPECT_FALSE(t->active);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
  EXPECT_EQ(starts, 1);
  t->start();
  // Reaches the 0.25 delay without passing it; the step after this one starts the run.
  run(1, 0.25);
  EXPECT_EQ(starts, 1);
  run(1, 0.25);
  EXPECT_EQ(starts, 2);
}

TEST_F(TweenBase, ZeroNegativeAndNaNDurations) {
  int zeroCalls = 0, nanUpdates = 0;
  auto zero = manager->num(0, 1, 0,
                           opts({{"onStart", counter(zeroCalls)}, {"onUpdate", counter(zeroCalls)},
                                 {"onComplete", counter(zeroCalls)}}));
  auto nan = manager->num(0, 1, NAN, opts({{"onUpdate", counter(nanUpdates)}}));
  // A negative duration still waits for its delay: nothing at 0.25, then at 0.55 it finishes at
  // once with a scale of 1.
  auto neg = manager->num(0, 1, -1, opts({{"startDelay", Value(0.5)}}));
  manager->update(0.25);
  EXPECT_EQ(neg->executions, 0);
  manager->update(0.3);
  EXPECT_EQ(neg->executions, 1);
  EXPECT_EQ(neg->scale, 1);
  run(3, 0.25);
  EXPECT_FALSE(zero->active);
  EXPECT_EQ(zeroCalls, 0);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 2u);  // the zero and the NaN tween
  // One call for each of the five updates: a NaN duration never counts as reached, so the tween
  // stays live and unfinished.
  EXPECT_EQ(nanUpdates, 5);
  EXPECT_FALSE(nan->finished);
  EXPECT_TRUE(std::isnan(nan->scale));
}

TEST_F(TweenBase, AccumulatedTimeAt120Hz) {
  auto t = manager->num(0, 1, 1);
  const double step = (1000.0 / 120) / 1000;
  // The 120 rounded steps add up to slightly less than one second, so the tween needs one more
  // update to finish.
  run(120, step);
  EXPECT_FALSE(t->finished);
  manager->update(step);
  EXPECT_TRUE(t->finished);
}

TEST_F(TweenBase, Chains) {
  std::vector<int> started;
  auto mark = [&](int n) {
    return opts({{"onStart", Value(rt::fn([&started, n](rt::Args) {
                    started.push_back(n);
                    return Value();
                  }))}});
  };
  auto chain = [&](int first) {
    auto a = manager->num(0, 1, 0.5, mark(first));
    auto b = manager->num(0, 1, 0.5, mark(first + 1));
    auto c = manager->num(0, 1, 0.5, mark(first + 2));
    // Chaining takes b and c out of the manager's list; each enters it when the tween before it
    // ends.
    a->then(b)->then(c);
    return a;
  };
  chain(1);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);  // b and c wait outside the list
  run(6, 0.25);
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));

  started.clear();
  // Cancelled before its first update, so 4 is never recorded, yet the end of the tween hands over
  // to 5 and then 6.
  chain(4)->cancel();  // still starts the next tween
  run(4, 0.25);
  EXPECT_EQ(started, (std::vector<int>{5, 6}));

  started.clear();
  chain(7)->cancelChain();
  run(4, 0.25);
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());

  // wait(0) is a tween that never runs: the chain ends there.
  started.clear();
  auto a = manager->num(0, 1, 0.5, mark(10));
  a->wait(0)->then(manager->num(0, 1, 0.5, mark(11)));
  run(6, 0.25);
  EXPECT_EQ(started, (std::vector<int>{10}));
  // The one entry left is the zero-length wait, inactive and still listed, so 11 never gets its
  // turn.
  ASSERT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
  EXPECT_FALSE(TweenManagerAccess::_tweens(*manager)[0]->active);
}

TEST_F(TweenBase, CancelledInItsOwnUpdateFinishesOnceMore) {
  int completes = 0;
  auto t = manager->num(0, 1, 1,
                        opts({{"onUpdate", Value(rt::fn([](rt::Args a) {
                                 a[0].as<gx::GxTween>()->cancel();
                                 return Value();
                               }))},
                              {"onComplete", counter(completes)}}));
  manager->update(0.25);
  // The cancel happens inside the tween's own update, which then carries on and counts an
  // execution, without calling onComplete.
  EXPECT_EQ(t->executions, 1);  // its finish ran on the destroyed tween
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t->manager);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  t->cancel();  // a destroyed tween only ends again
  EXPECT_FALSE(t->active);
}

TEST_F(TweenBase, DelaysAndPercentByName) {
  // Negative delays are stored as their absolute value.
  auto t = manager->num(0, 1, 2, opts({{"startDelay", Value(-0.5)}, {"loopDelay", Value(-1)}}));
  EXPECT_EQ(t->startDelay, 0.5);
  EXPECT_EQ(t->loopDelay, 1);
  const Value tv(t);
  rt::setProperty(tv, "percent", Value(0.25));
  EXPECT_EQ(TweenAccess::_secondsSinceStart(*t), 1.0);  // 2 x 0.25 + the start delay
  EXPECT_EQ(rt::getProperty(tv, "percent").asNumber(), 0.25);
  // The setter applies the same substitution as the options do: a bare 16 becomes 17.
  rt::setProperty(tv, "type", Value(16));
  EXPECT_EQ(t->type, 17);
  // The type statics can be written by name and change nothing.
  const Value cls = rt::resolveClass("gx.tweens.GxTween");
  rt::setStatic(cls, "ONESHOT", Value(99));
  EXPECT_EQ(rt::getStatic(cls, "ONESHOT").asInt(), 99);
  // The default still comes out as 8, not the 99 just written.
  EXPECT_EQ(manager->num(0, 1, 1)->type, 8);
}

}  // namespace
