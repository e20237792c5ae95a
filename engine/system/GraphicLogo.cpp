/*
 * Fills bitmap data from an image embedded in the program, using a lookup helper that the loading
 * screen's own images share.
 */
#include "engine/system/GraphicLogo.h"

#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/Image.h"

namespace gx {

void loadEmbeddedImage(platform::BitmapData& bitmap, const char* resourceName) {
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    bitmap.fromImage(platform::Image::fromMemory(r->data, r->size));
}

const char* const GraphicLogo::resourceName = "__ASSET__:bitmap_gx_system_GraphicLogo";

void GraphicLogo::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  // The base is set up empty before decoding, because the image is loaded into it; if the name is
  // not found, it stays 0 by 0.
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  loadEmbeddedImage(*this, resourceName);
}

GX_DEFINE_CLASS(GraphicLogo, "gx.system.GraphicLogo") {
  c.staticGetter("resourceName", [] { return std::string(GraphicLogo::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

}  // namespace gx
