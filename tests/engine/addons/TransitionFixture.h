#pragma once
// The transition tests: the real game loop at the program's 120 steps per
// second over a 1280 x 720 game (or a smaller one), the tweens and the
// transition classes booted, and a transitionable state that logs its life.
#include <gtest/gtest.h>

#include <string>

#include "../core/GameFixture.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionPhase.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

namespace gxtest {

class TState : public gx::GxTransitionableState {
  GX_CLASS(TState, gx::GxTransitionableState)
 public:
  static Log* log;
  std::string name;
  void construct(std::string n = "T", rt::Ref<gx::TransitionData> in = nullptr,
                 rt::Ref<gx::TransitionData> out = nullptr) {
    gx::GxTransitionableState::construct(std::move(in), std::move(out));
    name = std::move(n);
  }
  void create() override {
    log->push_back(name + ".create");
    gx::GxTransitionableState::create();
  }
  void update(double elapsed) override {
    log->push_back(name + ".update");
    gx::GxTransitionableState::update(elapsed);
  }
};

class TransitionTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The game object, 120 updates a second, with the real front ends.
  void start(int32_t width = 1280, int32_t height = 720);
  // n update steps of the game object.
  void step(int n = 1);
  // The program's settings: black fades over (-200, -200, 1.4 W, 1.4 H),
  // entering downwards in 1 s, leaving downwards in 0.7 s.
  void useGameDefaults();
  rt::Ref<gx::GxRect> gameRegion() const;
  // The current state's transition effect, or null.
  rt::Ref<gx::TransitionFade> effectOf(const rt::Ref<gx::GxState>& state) const;
  rt::Ref<gx::GxState> current() const { return GameBaseAccess::_state(*game); }
  rt::Ref<gx::GxState> requested() const { return GameBaseAccess::_requestedState(*game); }
};

}  // namespace gxtest
