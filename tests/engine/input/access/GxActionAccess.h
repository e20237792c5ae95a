#pragma once
// What the tests do inside an action: bind an input to an action that has no
// typed add of its own (an analog one), and ask whether a binding is there.
#include "engine/input/actions/GxAction.h"

template <>
struct gxtest::Access<gx::GxAction> {
  static gx::GxAction* addGenericInput(gx::GxAction& o, const rt::Ref<gx::GxActionInput>& input) {
    return o.addGenericInput(input);
  }
  static bool checkExists(const gx::GxAction& o, const rt::Ref<gx::GxActionInput>& input) {
    return o.checkExists(input);
  }
};

namespace gxtest {
using ActionAccess = Access<gx::GxAction>;
}  // namespace gxtest
