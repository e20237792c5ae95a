#pragma once
// The fields of BaseParseFormat that the tests read and set.
#include "mods/format/BaseParseFormat.h"

template <>
struct gxtest::Access<mods::BaseParseFormat> {
  static auto& format(auto& o) { return o.format; }
};

namespace gxtest {
using BaseParseFormatAccess = gxtest::Access<mods::BaseParseFormat>;
}  // namespace gxtest
