#pragma once
// What the tests reach inside the game object: its clock readings, the
// class of its volume overlay and of its first state, and the start-up it runs once on the stage.
#include "engine/core/game/GxGame.h"

template <>
struct gxtest::Access<gx::GxGame> {
  static auto& _startTime(gx::GxGame& o) { return o._startTime; }
  static auto& _total(gx::GxGame& o) { return o._total; }
  static auto& _elapsedMS(gx::GxGame& o) { return o._elapsedMS; }
  static auto& _customSoundTray(gx::GxGame& o) { return o._customSoundTray; }
  static auto& _initialState(gx::GxGame& o) { return o._initialState; }
  static void create(gx::GxGame& o, const rt::Value& event) { o.create(event); }
};

namespace gxtest {
using GameAccess = Access<gx::GxGame>;
}  // namespace gxtest
