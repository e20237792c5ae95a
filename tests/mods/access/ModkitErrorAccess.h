#pragma once
// The fields of ModkitError that the tests read and set.
#include "mods/ModkitError.h"

template <>
struct gxtest::Access<mods::ModkitError> {
  static auto& code(auto& o) { return o.code; }
  static auto& message(auto& o) { return o.message; }
  static auto& origin(auto& o) { return o.origin; }
  static auto& severity(auto& o) { return o.severity; }
};

namespace gxtest {
using ModkitErrorAccess = gxtest::Access<mods::ModkitError>;
}  // namespace gxtest
