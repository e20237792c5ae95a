/*
 * Brings up the tweens, the transition classes and a game around each transition test, and takes
 * them down again. SetUp() only boots and resets; the test then calls start() to make the game,
 * step() to run it and useGameDefaults() to fill the static default transitions. TState logs
 * through one static pointer, which SetUp() aims at the running test's log, so it must be set
 * before a state is created or updated.
 */
#include "TransitionFixture.h"

#include "engine/addons/Boot.h"
#include "engine/tweens/Boot.h"
#include "tests/engine/addons/access/TransitionAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

namespace gxtest {

Log* TState::log = nullptr;

GX_DEFINE_CLASS(TState, "test.TState") {}

void TransitionTest::SetUp() {
  GameTest::SetUp();
  gx::bootTweens();
  gx::bootAddons();
  gx::resetAddons();
  TState::log = &log;
}

void TransitionTest::TearDown() {
  // States and their transitions hold each other until destroyed.
  if (game) {
    if (rt::Ref<gx::GxState> s = GameBaseAccess::_requestedState(*game)) s->destroy();
    if (rt::Ref<gx::GxState> s = GameBaseAccess::_state(*game)) s->destroy();
  }
  gx::resetAddons();
  gx::resetTweens();
  GameTest::TearDown();
}

void TransitionTest::start(int32_t width, int32_t height) {
  GameOptions o;
  o.width = width;
  o.height = height;
  o.updateRate = 120;
  o.drawRate = 120;
  o.record = false;
  makeGame(o);
}

void TransitionTest::step(int n) {
  for (int i = 0; i < n; ++i) game->update();
}

rt::Ref<gx::GxRect> TransitionTest::gameRegion() const {
  // Measured from the game size at the time of the call: 1280 x 720 gives a region of 1792 x 1008.
  return rt::New<gx::GxRect>(-200.0, -200.0, 1.4 * gx::GxG::width, 1.4 * gx::GxG::height);
}

void TransitionTest::useGameDefaults() {
  using gx::TransitionData;
  TransitionData::staticClass();
  gx::GxTransitionableState::defaultTransIn = rt::New<TransitionData>(
      std::string("fade"), gx::GxColor(gx::GxColor::BLACK), 1.0, rt::New<gx::GxPoint>(0.0, -1.0), nullptr,
      gameRegion());
  gx::GxTransitionableState::defaultTransOut = rt::New<TransitionData>(
      std::string("fade"), gx::GxColor(gx::GxColor::BLACK), 0.7, rt::New<gx::GxPoint>(0.0, 1.0), nullptr,
      gameRegion());
}

rt::Ref<gx::TransitionFade> TransitionTest::effectOf(const rt::Ref<gx::GxState>& state) const {
  if (!state) return nullptr;
  // A missing sub-state, a plain one and a transition with another effect all end as null, so
  // callers assert on the result.
  auto* t = dynamic_cast<gx::Transition*>(state->subState.get());
  if (!t) return nullptr;
  return rt::Ref<gx::TransitionFade>(dynamic_cast<gx::TransitionFade*>(TransitionAccess::_effect(*t).get()));
}

}  // namespace gxtest
