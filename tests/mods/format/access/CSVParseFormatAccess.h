#pragma once
// The fields of CSVParseFormat that the tests read and set.
#include "mods/format/CSVParseFormat.h"

template <>
struct gxtest::Access<mods::CSVParseFormat> {
  static auto& lookForHeaders(auto& o) { return o.lookForHeaders; }
};

namespace gxtest {
using CSVParseFormatAccess = gxtest::Access<mods::CSVParseFormat>;
}  // namespace gxtest
