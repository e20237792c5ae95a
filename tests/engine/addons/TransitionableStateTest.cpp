// Transitionable states in the real loop: every switch goes through the
// outgoing state's exit and the incoming state's entry, step by step.
#include "TransitionFixture.h"
#include "engine/addons/Boot.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/tweens/GxTweenManager.h"
#include "tests/engine/addons/access/GxTransitionableStateAccess.h"
#include "tests/engine/addons/access/TransitionFadeAccess.h"
#include "tests/engine/core/access/GxStateAccess.h"

using gxtest::StateAccess;

namespace {

using gx::GxG;
using gx::GxTransitionableState;
using gxtest::FadeAccess;
using gxtest::TState;
using gxtest::TransitionableStateAccess;

class TransitionableState : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start();
    useGameDefaults();
  }
  // Switches to a new state and runs until its entry has closed.
  rt::Ref<TState> enter(const std::string& name) {
    auto s = rt::New<TState>(name);
    GxG::switchState(s);
    EXPECT_EQ(requested(), rt::Ref<gx::GxState>(s));
    for (int i = 0; i < 200 && current() != s; ++i) step();
    for (int i = 0; i < 200 && (current()->subState || StateAccess::_requestSubStateReset(*current())); ++i) step();
    EXPECT_EQ(current(), rt::Ref<gx::GxState>(s));
    EXPECT_FALSE(s->subState);
    log.clear();
    return s;
  }
};

TEST_F(TransitionableState, TheExitTweenEndsInStepNTheSwitchIsRecordedInN1AndMadeInN2) {
  auto a = enter("A");
  auto b = rt::New<TState>("B");
  GxG::switchState(b);
  EXPECT_TRUE(TransitionableStateAccess::_exiting(*a));
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(a));
  // The exit opens over A in the next step and moves from -2015 towards 0.
  step();
  auto exit = effectOf(a);
  ASSERT_TRUE(exit);
  EXPECT_GT(FadeAccess::back(*exit)->y, -2015);
  int n = 1;
  while (FadeAccess::back(*exit)->y < 0 && n < 200) {
    step();
    ++n;
  }
  EXPECT_NEAR(n / 120.0, 0.7, 1.5 / 120);  // step N: the tween has completed
  EXPECT_EQ(FadeAccess::back(*exit)->y, 0);
  EXPECT_FALSE(a->transOutFinished);
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(a));
  step();  // N+1: the timer fires, the switch is recorded, A still covered
  EXPECT_TRUE(a->transOutFinished);
  EXPECT_TRUE(exit->finished);
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(b));
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(a));
  EXPECT_EQ(effectOf(a), exit);  // the cover stays open
  log.clear();
  step();  // N+2: B is created under its covered entry
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(b));
  EXPECT_FALSE(a->exists);
  EXPECT_FALSE(a->transIn);
  const gxtest::Log expected{"B.create", "B.update"};
  EXPECT_EQ(log, expected);
  auto entry = effectOf(b);
  ASSERT_TRUE(entry);
  EXPECT_GE(FadeAccess::back(*entry)->y, -1007.5);
  EXPECT_LT(FadeAccess::back(*entry)->y, -1007.5 + 20);
  // The entry covers B (B's own update waits) until it has finished.
  log.clear();
  step(119);
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.update"), 0);
  step(3);
  EXPECT_FALSE(b->subState);
  EXPECT_GT(std::count(log.begin(), log.end(), "B.update"), 0);
}

TEST_F(TransitionableState, TheFirstTargetWinsDuringTheExitAndALaterOneReplacesItAfterwards) {
  enter("A");
  auto b = rt::New<TState>("B"), c = rt::New<TState>("C"), d = rt::New<TState>("D");
  GxG::switchState(b);
  step(10);
  GxG::switchState(c);  // dropped
  for (int i = 0; i < 200 && requested() == current(); ++i) step();
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(b));
  GxG::switchState(d);  // the exit has finished: any target is taken
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(d));
  step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(d));
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.create"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "C.create"), 0);
}

TEST_F(TransitionableState, SkipNextTransOutRecordsTheTargetWithinTheSameSwitchTo) {
  auto a = enter("A");
  auto b = rt::New<TState>("B");
  GxTransitionableState::skipNextTransOut = true;
  EXPECT_TRUE(a->switchTo(b));
  EXPECT_FALSE(GxTransitionableState::skipNextTransOut);
  EXPECT_TRUE(a->transOutFinished);
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(b));
  rt::Ref<gx::GxSubState> pending = StateAccess::_requestedSubState(*a);
  ASSERT_TRUE(pending);  // the exit was still made and requested
  step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(b));
  // It never opened, and it died with its state.
  EXPECT_FALSE(StateAccess::_requestedSubState(*a));
  EXPECT_FALSE(pending->exists);
  EXPECT_TRUE(effectOf(b));  // the entry shows as usual
}

TEST_F(TransitionableState, SkipNextTransInMakesNoTransitionAndClearsTheFlag) {
  auto a = enter("A");
  GxTransitionableState::skipNextTransIn = true;
  GxTransitionableState::skipNextTransOut = true;
  auto b = rt::New<TState>("B");
  GxG::switchState(b);
  step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(b));
  EXPECT_FALSE(GxTransitionableState::skipNextTransIn);
  EXPECT_FALSE(b->subState);
  EXPECT_FALSE(StateAccess::_requestedSubState(*b));
  // The next state enters through its transition again.
  GxTransitionableState::skipNextTransOut = true;
  auto c = rt::New<TState>("C");
  GxG::switchState(c);
  step();
  EXPECT_TRUE(effectOf(c));
}

TEST_F(TransitionableState, AStateBuiltBeforeTheDefaultsHasNoTransitions) {
  gx::resetAddons();
  auto early = rt::New<TState>("E");
  EXPECT_FALSE(early->get_hasTransIn());
  EXPECT_FALSE(early->get_hasTransOut());
  useGameDefaults();
  GxG::switchState(early);
  step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(early));
  EXPECT_FALSE(StateAccess::_requestedSubState(*early));
  auto next = rt::New<TState>("N");
  EXPECT_TRUE(next->get_hasTransOut());
  GxG::switchState(next);  // recorded at once
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(next));
  EXPECT_FALSE(TransitionableStateAccess::_exiting(*early));
}

TEST_F(TransitionableState, DefaultsAreSharedAndTypesWithoutAnEffectActAsNone) {
  auto a = enter("A");
  // A change to the shared default reaches the state already built.
  GxTransitionableState::defaultTransOut->duration = 0.1;
  GxG::switchState(rt::New<TState>("B"));
  int n = 0;
  while (requested() == current() && n < 200) {
    step();
    ++n;
  }
  EXPECT_NEAR(n, 14, 2);
  step();
  // A type without an effect: the entry closes at once, the exit is over
  // at once, and no sub-state is ever opened.
  GxTransitionableState::defaultTransIn->type = "wipe";
  GxTransitionableState::defaultTransOut->type = "wipe";
  auto t = rt::New<TState>("T");
  GxTransitionableState::skipNextTransOut = true;
  GxG::switchState(t);
  step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(t));
  EXPECT_FALSE(t->subState);
  EXPECT_FALSE(StateAccess::_requestedSubState(*t));
  auto u = rt::New<TState>("U");
  EXPECT_TRUE(t->switchTo(u));
  EXPECT_TRUE(t->transOutFinished);
  EXPECT_EQ(requested(), rt::Ref<gx::GxState>(u));
  EXPECT_FALSE(StateAccess::_requestedSubState(*t));
}

TEST_F(TransitionableState, OpeningTheTransitionResetsTheInputs) {
  auto a = enter("A");
  GxG::inputs->add(rt::New<gxtest::RecInput>(&log));
  step();
  EXPECT_EQ(count("input.reset"), 0u);
  GxG::switchState(rt::New<TState>("B"));
  step();
  EXPECT_TRUE(effectOf(a));
  EXPECT_EQ(count("input.reset"), 1u);
}

TEST_F(TransitionableState, ATransitionReplacedMidTweenIsHarmless) {
  auto a = enter("A");
  GxG::switchState(rt::New<TState>("B"));
  step(20);
  auto exit = effectOf(a);
  ASSERT_TRUE(exit);
  // Another sub-state replaces the running exit, which is destroyed.
  a->openSubState(rt::New<gx::GxSubState>(0));
  step();
  EXPECT_FALSE(FadeAccess::back(*exit));
  step(100);  // its tween and timer end on the destroyed effect
  EXPECT_TRUE(exit->finished);
  EXPECT_FALSE(a->transOutFinished);
}

}  // namespace
