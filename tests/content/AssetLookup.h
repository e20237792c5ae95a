#pragma once
// Resolving one inventory entry the way its reader does, and decoding it
// through our own loaders.
#include <string>

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/GamePaths.h"

namespace gxtest::content {

Lookup lookupOf(const Json& entry);
// The id the reader builds for "images/<key><ext>", "sounds/<key>.ogg" and so on.
std::string resolvedId(const Json& entry, const std::string& file, const std::string& type);
// The id the entry's n-th file is registered under.
std::string fileId(const Json& entry, size_t n = 0);
// The atlas of a "sparrow" or "packer" entry, read as its reader reads it.
rt::Ref<gx::GxAtlasFrames> loadAtlas(const Json& entry);

}  // namespace gxtest::content
