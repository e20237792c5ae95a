#pragma once
// The fields of GxGameBase that the tests read and set.
#include "engine/core/GxGameBase.h"

template <>
struct gxtest::Access<gx::GxGameBase> {
  static auto& _gameJustStarted(gx::GxGameBase& o) { return o._gameJustStarted; }
  static auto& _inputContainer(gx::GxGameBase& o) { return o._inputContainer; }
  static auto& _requestedState(gx::GxGameBase& o) { return o._requestedState; }
  static auto& _resetGame(gx::GxGameBase& o) { return o._resetGame; }
  static auto& _state(gx::GxGameBase& o) { return o._state; }
};

namespace gxtest {
using GameBaseAccess = Access<gx::GxGameBase>;
}  // namespace gxtest
