/*
 * A bitmap class that fills itself from an image embedded in the program, looked up by resource
 * name when an instance is constructed.
 */
#include "engine/core/GraphicVirtualInput.h"

#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/Image.h"

namespace gx {

const char* const GraphicVirtualInput::resourceName = "__ASSET__:bitmap_gx_system_GraphicVirtualInput";

// The base starts at 0 x 0 and fromImage then supplies the content; if the resource is not found,
// the bitmap simply stays as the base made it.
void GraphicVirtualInput::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    fromImage(platform::Image::fromMemory(r->data, r->size));
}

GX_DEFINE_CLASS(GraphicVirtualInput, "gx.system.GraphicVirtualInput") {
  c.staticGetter("resourceName", [] { return std::string(GraphicVirtualInput::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

}  // namespace gx
