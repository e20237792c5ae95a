/*
 * Starts the asset registry with its classes, image loader and embedded resources; a reset empties
 * it and runs the same start-up again.
 */
#include "platform/assets/Boot.h"

#include "platform/assets/AssetManifest.h"
#include "platform/assets/Assets.h"

namespace platform {

namespace {
// The id goes unused; the decoder reports a failure through why.
rt::Ref<rt::Object> decodeImage(const std::string&, const std::vector<uint8_t>& bytes, std::string& why) {
  return BitmapData::decode(bytes, &why);
}
}  // namespace

void bootAssets() {
  (void)AssetType::staticClass();
  (void)Assets::staticClass();
  (void)AssetLibrary::staticClass();
  (void)AssetManifest::staticClass();
  Assets::setLoader(AssetType::IMAGE, decodeImage);
  Assets::registerEmbeddedResources();
}

void resetAssets() {
  Assets::clear();
  Assets::clearLibraryPaths();
  bootAssets();
}

}  // namespace platform
