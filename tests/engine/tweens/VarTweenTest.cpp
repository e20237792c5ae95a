// The property tween: fields by name through their accessors, paths, the
// set-up and capture errors, the capture after the delay.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Error.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"
#include "tests/engine/tweens/access/VarTweenAccess.h"

using gxtest::TweenManagerAccess;
using gxtest::VarTweenAccess;
using gxtest::errorOf;
using gxtest::opts;
using gxtest::Thing;
using rt::Value;

namespace {

class PropertyTween : public gxtest::TweenTest {
 protected:
  rt::Ref<gx::VarTween> tween(const Value& object, const char* field, Value to, double duration = 1,
                              rt::Ref<rt::Record> options = nullptr) {
    // Builds a properties record with a single field, so each test deals with one target value at
    // a time.
    return manager->tween(object, Value(opts({{field, to}})), duration, std::move(options));
  }
};

TEST_F(PropertyTween, FieldThroughItsSetterReachesTheExactEnd) {
  auto thing = rt::New<Thing>(20.0);
  auto t = tween(Value(thing), "x", Value(100));
  manager->update(0.25);
  // 20 + (100 - 20) x 0.25 = 40, written through the setter once per update.
  EXPECT_DOUBLE_EQ(thing->x, 40);
  EXPECT_EQ(thing->xWrites, 1);
  run(3, 0.25);
  EXPECT_EQ(thing->x, 100);
  EXPECT_EQ(thing->xWrites, 4);
  EXPECT_TRUE(t->finished);
}

TEST_F(PropertyTween, PathsAndTheirSetUpError) {
  auto thing = rt::New<Thing>();
  auto t = tween(Value(thing), "scale.x", Value(2));
  // The path is resolved when the tween is made: its target is the point and its field is x, so
  // the thing that owns the point does not match.
  EXPECT_TRUE(t->isTweenOf(Value(thing->scale), Value("x")));
  EXPECT_FALSE(t->isTweenOf(Value(thing->scale), Value("y")));
  EXPECT_FALSE(t->isTweenOf(Value(thing), Value()));
  run(4, 0.25);
  EXPECT_EQ(thing->scale->x, 2);
  // A broken path fails while the tween is being created, unlike a missing last field, which is
  // only noticed when the start value is captured.
  EXPECT_EQ(errorOf([&] { tween(Value(thing), "foo.x", Value(1)); }),
            "The object does not have the property \"foo\" in \"foo.x\"");
  EXPECT_EQ(errorOf([&] { manager->tween(Value(thing), Value(3), 1); }),
            "Unsupported properties container - use an object containing key/value pairs.");
}

TEST_F(PropertyTween, CaptureErrorsAtTheFirstUpdatePastTheDelay) {
  struct Case { Value object; const char* field; const char* text; };
  auto thing = rt::New<Thing>();
  const Case cases[] = {
      {Value(thing), "notANumber", "The property \"notANumber\" is not numeric."},
      // Only numbers start a tween: a point field, text and a record are not numeric.
      {Value(thing), "scale", "The property \"scale\" is not numeric."},
      {Value(opts({{"label", Value("10")}})), "label", "The property \"label\" is not numeric."},
      {Value(opts({{"inner", Value(opts({}))}})), "inner", "The property \"inner\" is not numeric."},
      {Value(opts({})), "missing", "The object does not have the property \"missing\""},
      {Value(), "x", "The object does not have the property \"x\""},
  };
  for (const Case& c : cases) {
    // Empties the list so that an error can only come from the tween of the current case.
    manager->clear();
    tween(c.object, c.field, Value(1), 1, opts({{"startDelay", Value(0.5)}}));
    // These two updates end at 0.3 and 0.6. The second crosses the 0.5 delay but began before it
    // was over, so nothing is captured yet; the third begins past the delay and raises the error.
    EXPECT_EQ(errorOf([&] { run(2, 0.3); }), "") << c.field;
    EXPECT_EQ(errorOf([&] { run(1, 0.3); }), c.text) << c.field;
  }
  EXPECT_NE(thing->scale, nullptr);  // the point field was not written over
}

TEST_F(PropertyTween, StartCapturedAfterTheDelayAndPingPongReturnsToIt) {
  auto thing = rt::New<Thing>();
  tween(Value(thing), "x", Value(10), 1, opts({{"startDelay", Value(0.5)}, {"type", Value(4)}}));
  manager->update(0.25);
  EXPECT_EQ(thing->xWrites, 0);  // nothing written during the delay
  thing->x = 6;                  // other code moves it meanwhile
  run(3, 0.25);                  // captured at 0.5, half-way at 1.0
  // Half-way from the captured 6 to 10, not from the 0 that x held when the tween was made.
  EXPECT_DOUBLE_EQ(thing->x, 8);
  run(2, 0.25);
  EXPECT_EQ(thing->x, 10);
  run(4, 0.25);  // the way back
  // Ping-pong goes back to the captured start value, 6.
  EXPECT_EQ(thing->x, 6);
}

TEST_F(PropertyTween, EmptyPropertiesFinishWithoutWriting) {
  auto target = opts({{"x", Value(1)}});
  auto t = manager->tween(Value(target), Value(opts({})), 0.5);
  run(2, 0.3);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  // With nothing to capture or write the tween still runs its 0.5 seconds and counts as executed.
  EXPECT_EQ(t->executions, 1);
  EXPECT_EQ(rt::fields(Value(target)).size(), 1u);
}

TEST_F(PropertyTween, DestroyedTargetIsWrittenHarmlesslyUntilTheEnd) {
  auto thing = rt::New<Thing>();
  auto t = tween(Value(thing), "x", Value(10));
  manager->update(0.25);
  thing->destroy();
  // The local reference keeps the destroyed object's memory alive, so the remaining writes land in
  // a valid object.
  run(3, 0.25);
  EXPECT_EQ(thing->x, 10);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  // Once it has ended, the tween no longer holds its target.
  EXPECT_FALSE(VarTweenAccess::_object(*t).asObject());
}

}  // namespace
