#pragma once
// The fields of ModMetadata that the tests read and set.
#include "mods/ModMetadata.h"

template <>
struct gxtest::Access<mods::ModMetadata> {
  static auto& author(auto& o) { return o.author; }
  static auto& description(auto& o) { return o.description; }
  static auto& license(auto& o) { return o.license; }
  static auto& metaData(auto& o) { return o.metaData; }
  static auto& title(auto& o) { return o.title; }
};

namespace gxtest {
using ModMetadataAccess = gxtest::Access<mods::ModMetadata>;
}  // namespace gxtest
