#pragma once
// The graphics cache's view of the display kit's asset registry: the
// catalogue the start-up installs (tests put fakes in its place).
#include "engine/graphics/GxAssetCatalogue.h"

namespace gx {

class KitAssetCatalogue : public GxAssetCatalogue {
 public:
  bool exists(std::string_view id) override;
  // Loaded past the kit's own bitmap cache: a new bitmap on every call.
  rt::Ref<platform::BitmapData> getBitmapData(std::string_view id) override;
  std::optional<std::string> getText(std::string_view id) override;
  void removeBitmapData(std::string_view key) override;
  uint64_t generation() override;
};

}  // namespace gx
