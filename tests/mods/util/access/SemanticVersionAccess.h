#pragma once
// The fields of SemanticVersion that the tests read and set.
#include "mods/util/SemanticVersion.h"

template <>
struct gxtest::Access<mods::SemanticVersion> {
  static auto& effective(auto& o) { return o.effective; }
  static auto& original(auto& o) { return o.original; }
  static auto& patch(auto& o) { return o.patch; }
  static auto& preRelease(auto& o) { return o.preRelease; }
};

namespace gxtest {
using SemanticVersionAccess = gxtest::Access<mods::SemanticVersion>;
}  // namespace gxtest
