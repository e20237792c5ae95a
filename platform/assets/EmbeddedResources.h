#pragma once
// The resources compiled into the program (cmake/GxEmbed.cmake writes the
// table from a manifest): each has a name, the asset type under which the
// registry lists it ("-" for none), its source file and its bytes.
#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

struct EmbeddedResource {
  const char* name;
  const char* type;
  const char* file;
  const unsigned char* data;
  size_t size;
};

// Generated.
extern const EmbeddedResource embeddedResourceTable[];
extern const size_t embeddedResourceCount;

std::span<const EmbeddedResource> embeddedResources();
// Null for a name that no resource has.
const EmbeddedResource* findEmbeddedResource(std::string_view name);

}  // namespace platform
