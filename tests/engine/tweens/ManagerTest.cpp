// The tween manager: walks over a changing list, the pre-switch clear, the
// tweens of an object by field path, completion.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Error.h"
#include "tests/engine/tweens/access/GxTweenAccess.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"

using gxtest::TweenAccess;
using gxtest::TweenManagerAccess;
using gxtest::counter;
using gxtest::opts;
using gxtest::Thing;
using rt::Value;

namespace {

class Manager : public gxtest::TweenTest {
 protected:
  rt::Ref<gx::VarTween> tweenX(const rt::Ref<Thing>& thing, double to, double duration = 1,
                               rt::Ref<rt::Record> options = nullptr) {
    return manager->tween(Value(thing), Value(opts({{"x", Value(to)}})), duration, std::move(options));
  }
};

TEST_F(Manager, TweensMadeDuringThePass) {
  rt::Ref<gx::NumTween> fromUpdate, fromComplete;
  manager->num(0, 1, 1, opts({{"onUpdate", Value(rt::fn([&](rt::Args) {
                                  if (!fromUpdate) fromUpdate = manager->num(0, 1, 1);
                                  return Value();
                                }))}}));
  manager->num(0, 1, 0.25, opts({{"onComplete", Value(rt::fn([&](rt::Args) {
                                     fromComplete = manager->num(0, 1, 1);
                                     return Value();
                                   }))}}));
  manager->update(0.25);
  ASSERT_TRUE(fromUpdate && fromComplete);
  EXPECT_EQ(TweenAccess::_secondsSinceStart(*fromUpdate), 0.25);  // updated in the same pass
  EXPECT_EQ(TweenAccess::_secondsSinceStart(*fromComplete), 0);   // made in the finish pass
}

TEST_F(Manager, CancelAtOrBeforeTheCurrentIndexSkipsTheSwappedInTween) {
  // [a, b, c]: b's update cancels a (before it) or itself (at it); c moves
  // into the freed place and waits for the next update.
  for (bool self : {false, true}) {
    manager->clear();
    auto a = manager->num(0, 1, 10);
    rt::Ref<gx::GxTween> victim = a;
    manager->num(0, 1, 10, opts({{"onUpdate", Value(rt::fn([&, self](rt::Args args) {
                                    if (self) args[0].as<gx::GxTween>()->cancel();
                                    else if (victim->manager) victim->cancel();
                                    return Value();
                                  }))}}));
    auto c = manager->num(0, 1, 10);
    manager->update(0.25);
    EXPECT_EQ(TweenAccess::_secondsSinceStart(*c), 0) << self;
    manager->update(0.25);
    EXPECT_EQ(TweenAccess::_secondsSinceStart(*c), 0.25) << self;
  }
}

TEST_F(Manager, PreStateSwitchClearsWithoutCallbacks) {
  int calls = 0;
  auto callbacks = [&](int type) {
    return opts({{"type", Value(type)}, {"onComplete", counter(calls)}, {"onUpdate", counter(calls)},
                 {"onStart", counter(calls)}});
  };
  auto persistent = manager->num(0, 1, 0.25, callbacks(1));
  manager->update(0.25);  // finished: inactive in the list
  calls = 0;
  auto running = manager->num(0, 1, 1, callbacks(8));
  gx::GxG::signals->preStateSwitch->dispatch0();
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(running->active);
  EXPECT_FALSE(running->manager);

  // destroy unregisters the clear: a later switch leaves the list alone.
  manager->num(0, 1, 1);
  manager->destroy();
  gx::GxG::signals->preStateSwitch->dispatch0();
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
}

TEST_F(Manager, CancelTweensOfByFieldPath) {
  // holder.a.b is a thing; its x is tweened through the path and directly.
  auto thing = rt::New<Thing>();
  auto holder = opts({{"a", Value(opts({{"b", Value(thing)}}))}, {"n", Value(5)}});
  auto viaPath = manager->tween(Value(holder), Value(opts({{"a.b.x", Value(1)}})), 1);
  auto other = tweenX(rt::New<Thing>(), 1);
  auto paths = [](std::initializer_list<const char*> names) {
    auto a = rt::New<rt::Array>();
    for (const char* n : names) a->push(Value(n));
    return a;
  };
  manager->cancelTweensOf(Value(holder), paths({"n.b.x", "a.b.y", "missing.x"}));
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 2u);  // a number on the way, another field, no value
  manager->cancelTweensOf(Value(holder), paths({"a.b.x"}));
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
  EXPECT_FALSE(viaPath->manager);

  // Without paths: every tween of the object.
  tweenX(thing, 2);
  manager->tween(Value(thing), Value(opts({{"y", Value(3)}})), 1);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 3u);
  manager->cancelTweensOf(Value(thing));
  ASSERT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager)[0], rt::Ref<gx::GxTween>(other));

  for (auto call : {&gx::GxTweenManager::cancelTweensOf, &gx::GxTweenManager::completeTweensOf}) {
    try {
      (manager.get()->*call)(Value(), nullptr);
      FAIL();
    } catch (const rt::Error& e) {
      EXPECT_STREQ(e.what(), "Cannot cancel tween variables of an object that is null.");
    }
  }
}

TEST_F(Manager, CompleteWritesNowAndCompletesAtTheNextUpdate) {
  int completes = 0;
  auto thing = rt::New<Thing>();
  auto oneShot = tweenX(thing, 100, 1, opts({{"onComplete", counter(completes)}}));
  manager->update(0.25);
  manager->completeTweensOf(Value(thing));
  EXPECT_EQ(thing->x, 100);
  EXPECT_TRUE(oneShot->finished);
  EXPECT_EQ(completes, 0);
  manager->update(0.25);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());

  // completeAll leaves looping, ping-pong and inactive tweens alone; an
  // eased tween survives the huge time (infinite progress through the curve).
  auto looping = tweenX(rt::New<Thing>(), 10, 1, opts({{"type", Value(2)}}));
  auto pingPong = tweenX(rt::New<Thing>(), 10, 1, opts({{"type", Value(4)}}));
  auto inactive = tweenX(rt::New<Thing>(), 10, 0);
  auto eased = manager->num(0, 10, 1, opts({{"ease", rt::getStatic(rt::resolveClass("gx.tweens.GxEase"), "elasticOut")}}));
  manager->update(0.25);
  manager->completeAll();
  EXPECT_FALSE(looping->finished);
  EXPECT_FALSE(pingPong->finished);
  EXPECT_FALSE(inactive->finished);
  EXPECT_EQ(TweenAccess::_secondsSinceStart(*inactive), 0);
  EXPECT_TRUE(eased->finished);
  EXPECT_EQ(eased->value, 10);
}

TEST_F(Manager, AddAndRemoveEdges) {
  EXPECT_FALSE(manager->add<gx::GxTween>(nullptr));
  EXPECT_FALSE(manager->remove(nullptr));
  auto t = manager->num(0, 1, 1);
  manager->add<gx::GxTween>(t);  // twice in the list: updated twice per step
  manager->update(0.25);
  EXPECT_EQ(TweenAccess::_secondsSinceStart(*t), 0.5);
  manager->remove(t, false);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 1u);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(t->manager);  // not destroyed
  auto outside = rt::New<gx::NumTween>(nullptr, manager);
  manager->remove(outside);
  EXPECT_FALSE(outside->manager);  // destroyed though not in the list
}

}  // namespace
