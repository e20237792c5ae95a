/*
 * Lets tests reach the named members of Controls through static accessors that return references,
 * so one function serves for both reading and setting.
 */
#pragma once
// The fields of Controls that the tests read and set.
#include "game/data/Controls.h"

template <>
struct gxtest::Access<game::Controls> {
  // The object's type is deduced: a const Controls yields a const reference, a non-const one a
  // writable reference. The other accessors work alike.
  static auto& _accept(auto& o) { return o._accept; }
  static auto& _back(auto& o) { return o._back; }
  static auto& _cheat(auto& o) { return o._cheat; }
  static auto& _downP(auto& o) { return o._downP; }
  static auto& _downR(auto& o) { return o._downR; }
  static auto& _left(auto& o) { return o._left; }
  static auto& _pause(auto& o) { return o._pause; }
  static auto& _reset(auto& o) { return o._reset; }
  static auto& _right(auto& o) { return o._right; }
  static auto& _up(auto& o) { return o._up; }
  static auto& _upP(auto& o) { return o._upP; }
  static auto& _upR(auto& o) { return o._upR; }
  static auto& byName(auto& o) { return o.byName; }
  static auto& gamepadsAdded(auto& o) { return o.gamepadsAdded; }
  static auto& keyboardScheme(auto& o) { return o.keyboardScheme; }
};

namespace gametest {
using ControlsAccess = gxtest::Access<game::Controls>;
}  // namespace gametest
