#pragma once
// What the tests reach inside the game object: its clock readings and fixed
// step, the class of its volume overlay and of its first state, whether it
// skips the splash, and the start-up it runs once on the stage.
#include "engine/core/game/GxGame.h"

template <>
struct gxtest::Access<gx::GxGame> {
  static auto& _startTime(gx::GxGame& o) { return o._startTime; }
  static auto& _total(gx::GxGame& o) { return o._total; }
  static auto& _elapsedMS(gx::GxGame& o) { return o._elapsedMS; }
  static auto& _customSoundTray(gx::GxGame& o) { return o._customSoundTray; }
  static auto& _initialState(gx::GxGame& o) { return o._initialState; }
  static auto& _maxAccumulation(gx::GxGame& o) { return o._maxAccumulation; }
  static auto& _skipSplash(gx::GxGame& o) { return o._skipSplash; }
  static auto& _stepMS(gx::GxGame& o) { return o._stepMS; }
  static auto& _stepSeconds(gx::GxGame& o) { return o._stepSeconds; }
  static void create(gx::GxGame& o, const rt::Value& event) { o.create(event); }
};

namespace gxtest {
using GameAccess = Access<gx::GxGame>;
}  // namespace gxtest
