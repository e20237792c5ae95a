/*
 * Forwards the catalogue's calls to the kit's static asset registry, copying each id into a
 * std::string on the way and keeping no state of its own.
 */
#include "engine/graphics/KitAssetCatalogue.h"

#include "platform/assets/Assets.h"

namespace gx {

bool KitAssetCatalogue::exists(std::string_view id) { return platform::Assets::exists(std::string(id)); }

rt::Ref<platform::BitmapData> KitAssetCatalogue::getBitmapData(std::string_view id) {
  // The false asks for a load past the kit's bitmap cache.
  return platform::Assets::getBitmapData(std::string(id), false);
}

std::optional<std::string> KitAssetCatalogue::getText(std::string_view id) {
  return platform::Assets::getText(std::string(id));
}

uint64_t KitAssetCatalogue::generation() { return platform::Assets::generation(); }

void KitAssetCatalogue::removeBitmapData(std::string_view key) { platform::Assets::removeBitmapData(std::string(key)); }

}  // namespace gx
