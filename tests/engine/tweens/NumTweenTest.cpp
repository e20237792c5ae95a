// The number tween, and the GxTween statics that forward to the global manager.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"

using gxtest::TweenManagerAccess;
using gxtest::opts;
using gxtest::Thing;
using rt::Value;

namespace {

class NumberTween : public gxtest::TweenTest {
 protected:
  // The callback keeps a reference to the vector, so the vector has to outlive the last manager
  // update that can reach the tween.
  rt::Ref<rt::Function> collect(std::vector<double>& into) {
    return rt::fn([&into](rt::Args a) {
      into.push_back(a[0].asNumber());
      return Value();
    });
  }
};

TEST_F(NumberTween, StepsAndDelay) {
  std::vector<double> got;
  auto t = manager->num(0, 10, 1, nullptr, collect(got));
  EXPECT_TRUE(got.empty());  // not called at set-up
  run(4, 0.25);
  EXPECT_EQ(got, (std::vector<double>{2.5, 5, 7.5, 10}));
  EXPECT_EQ(t->value, 10);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());

  got.clear();
  manager->num(3, 10, 1, opts({{"startDelay", Value(0.5)}}), collect(got));
  run(3, 0.25);
  // The callback also runs during the delay, with the start value: 3 at 0.25 and again at 0.5. At
  // 0.75 a quarter of the duration has passed, giving 3 + 7 x 0.25 = 4.75.
  EXPECT_EQ(got, (std::vector<double>{3, 3, 4.75}));

  auto bare = manager->num(0, 4, 1);
  run(1, 0.25);
  EXPECT_EQ(bare->value, 1);
  // A number tween has no target object, so it does not even match itself.
  EXPECT_FALSE(bare->isTweenOf(Value(bare), Value()));
}

TEST_F(NumberTween, StaticsForwardToTheGlobalManager) {
  // Has to come before the assignment below, since the error depends on the global manager being
  // unset.
  EXPECT_THROW(gx::GxTween::num(0, 1), rt::Error);  // no global manager yet
  gx::GxTween::globalManager = manager;
  std::vector<double> got;
  auto n = gx::GxTween::num(0, 10, 1, nullptr, collect(got));
  EXPECT_EQ(n->manager, manager);
  auto thing = rt::New<Thing>();
  gx::GxTween::tween(Value(thing), Value(opts({{"x", Value(8)}})), 2);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 2u);

  // By name, with the defaults of the factories.
  const Value cls = rt::resolveClass("gx.tweens.GxTween");
  const Value byName = rt::call(rt::getStatic(cls, "tween"), {Value(thing), Value(opts({{"y", Value(4)}}))});
  auto* var = byName.as<gx::VarTween>();
  ASSERT_TRUE(var);
  EXPECT_EQ(var->duration, 1);
  rt::call(rt::getStatic(cls, "num"), {Value(1), Value(2)});
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 4u);
  // One second in total: x is half-way through its 2 seconds (4 of 8), while y has reached its end
  // in the default 1 second.
  run(2, 0.5);
  EXPECT_EQ(thing->x, 4);
  EXPECT_EQ(thing->y, 4);
  // Completing moves x straight to its end value of 8, with no further manager update.
  rt::call(rt::getStatic(cls, "completeTweensOf"), {Value(thing)});
  EXPECT_EQ(thing->x, 8);
  rt::call(rt::getStatic(cls, "cancelTweensOf"), {Value(thing)});
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
}

}  // namespace

namespace {

// An ease written after the tween was built is the one the next update uses,
// whether written in C++ or by name.
TEST_F(NumberTween, TheCurrentEaseApplies) {
  const Value quadIn(gx::GxEase::byName("quadIn"));
  const Value cubeIn(gx::GxEase::byName("cubeIn"));
  ASSERT_TRUE(quadIn.isFunction());
  auto t = manager->num(0, 1, 1, opts({{"ease", quadIn}}));
  // Replaced before the first update, so quadIn is not used yet: at 0.5 the cubic gives 0.125,
  // where the quadratic would give 0.25.
  rt::setProperty(Value(t), "ease", cubeIn);
  run(2, 0.25);
  EXPECT_DOUBLE_EQ(t->value, 0.125);
  // Changing the ease keeps the elapsed time: the next update is at 0.75, and 0.75 squared is
  // 0.5625.
  t->ease = rt::Ref<rt::Function>(quadIn.as<rt::Function>());
  run(1, 0.25);
  EXPECT_DOUBLE_EQ(t->value, 0.5625);
  t->ease = nullptr;  // none: linear
  manager->update(0.125);
  EXPECT_DOUBLE_EQ(t->value, 0.875);
}

}  // namespace
