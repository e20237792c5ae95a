/*
 * Wraps the generated table in a span and searches it linearly by exact name; the first match
 * wins.
 */
#include "platform/assets/EmbeddedResources.h"

namespace platform {

std::span<const EmbeddedResource> embeddedResources() { return {embeddedResourceTable, embeddedResourceCount}; }

const EmbeddedResource* findEmbeddedResource(std::string_view name) {
  for (const EmbeddedResource& r : embeddedResources())
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace platform
