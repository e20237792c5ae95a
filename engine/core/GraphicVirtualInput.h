#pragma once
// The virtual pad's artwork as an embedded image (399 x 183: its buttons and
// stick discs, named by VirtualInputData). Nothing in the program draws a
// virtual pad; GxAssets.getVirtualInputFrames reads it.
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GraphicVirtualInput : public platform::BitmapData {
  GX_CLASS(GraphicVirtualInput, platform::BitmapData)
 public:
  static const char* const resourceName;
  // The size arguments are ignored: the image gives the size.
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
};

}  // namespace gx
