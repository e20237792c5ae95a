#pragma once
// The engine logo in its five colours, 100 x 100, as an embedded image.
// Nothing in the program makes one.
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GraphicLogo : public platform::BitmapData {
  GX_CLASS(GraphicLogo, platform::BitmapData)
 public:
  static const char* const resourceName;
  // The size arguments are ignored: the image gives the size.
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
};

// Decodes the embedded image of that name into the bitmap (nothing when the
// program holds no such image).
void loadEmbeddedImage(platform::BitmapData& bitmap, const char* resourceName);

}  // namespace gx
