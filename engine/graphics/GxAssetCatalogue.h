#pragma once
// What the graphics cache and the atlas readers need of the display kit's
// asset catalogue: whether an id names an asset, its bitmap (loaded without
// the kit's own bitmap cache), its text, and dropping a key from the kit's
// bitmap cache. The start-up installs the kit's registry
// (KitAssetCatalogue) through BitmapFrontEnd::setAssets; with none set, no
// id names an asset.
//
// The cache calls these with its lock held, from the main thread and from the
// caching screen's loader thread, so an implementation must be thread-safe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap/BitmapData.h"

namespace gx {

class GxAssetCatalogue {
 public:
  virtual ~GxAssetCatalogue() = default;
  // An asset of any type under the id.
  virtual bool exists(std::string_view id) = 0;
  // The asset's bitmap, a new object on every call; null when it is not an
  // image or does not decode.
  virtual rt::Ref<platform::BitmapData> getBitmapData(std::string_view id) = 0;
  // The asset's text; nothing when it has none.
  virtual std::optional<std::string> getText(std::string_view id) = 0;
  // Forgets a bitmap the kit's own cache may hold under the key.
  virtual void removeBitmapData(std::string_view key) = 0;
  // Moves whenever an id may read differently (a library registered or
  // replaced): a bitmap loaded before may be stale.
  virtual uint64_t generation() { return 0; }
};

}  // namespace gx
