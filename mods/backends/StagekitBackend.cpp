#include "mods/backends/StagekitBackend.h"

#include "mods/backends/ModkitAssetLibrary.h"
#include "platform/assets/Assets.h"

namespace mods {

void StagekitBackend::clearCache() {
  PlatkitBackend::clearCache();
  ModkitAssetLibrary* index = modkitLibrary();
  // A pinned track whose id a mod folder now serves is dropped, so the
  // mod's file is what the next get reads.
  platform::Assets::clearKitCache([index](const std::string& id) {
    const size_t colon = id.find(':');
    if (colon != std::string::npos && colon != 0 && id.compare(0, colon, "default") != 0) return false;
    return index && index->check(colon == std::string::npos ? id : id.substr(colon + 1));
  });
}

GX_DEFINE_CLASS(StagekitBackend, "modkit.backends.StagekitBackend") { c.constructor<>(); }

}  // namespace mods
