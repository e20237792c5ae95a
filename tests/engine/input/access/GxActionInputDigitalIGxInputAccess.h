#pragma once
// What the tests read inside an object binding: the object it polls.
#include "engine/input/actions/GxActionInput.h"

template <>
struct gxtest::Access<gx::GxActionInputDigitalIGxInput> {
  static auto& input(gx::GxActionInputDigitalIGxInput& o) { return o.input; }
};

namespace gxtest {
using ObjectBindingAccess = Access<gx::GxActionInputDigitalIGxInput>;
}  // namespace gxtest
