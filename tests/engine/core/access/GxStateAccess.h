#pragma once
// The fields of GxState that the tests read and set.
#include "engine/core/GxState.h"

template <>
struct gxtest::Access<gx::GxState> {
  static auto& _requestSubStateReset(gx::GxState& o) { return o._requestSubStateReset; }
  static auto& _requestedSubState(gx::GxState& o) { return o._requestedSubState; }
};

namespace gxtest {
using StateAccess = Access<gx::GxState>;
}  // namespace gxtest
