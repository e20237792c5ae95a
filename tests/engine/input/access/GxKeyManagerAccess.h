#pragma once
// What the tests do inside a key manager: press or release a key's input
// directly, as a key event would, and read its list of keys.
#include "engine/input/GxKeyManager.h"

template <>
struct gxtest::Access<gx::GxKeyManager> {
  static void updateKeyStates(gx::GxKeyManager& o, int32_t keyCode, bool down) { o.updateKeyStates(keyCode, down); }
  static auto& _keyListArray(gx::GxKeyManager& o) { return o._keyListArray; }
};

namespace gxtest {
using KeyManagerAccess = Access<gx::GxKeyManager>;
}  // namespace gxtest
