#pragma once
// The three embedded tile strips of the tile transition: 544 x 32 images,
// 17 frames of 32 x 32 in a row, from fully transparent (frame 0) to fully
// opaque white (frame 16), a square, a circle or a diamond growing from the
// tile centre in between. Each also has an embedded bitmap class of the same
// name, so that GxGraphic::fromClass can build and cache it.
#include "engine/graphics/GxBitmapClass.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GraphicTransTileSquare : public platform::BitmapData {
  GX_CLASS(GraphicTransTileSquare, platform::BitmapData)
 public:
  static const char* const resourceName;
  // The size arguments are ignored: the image gives the size.
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
  static rt::Ref<GxBitmapClass> bitmapClass();
};

class GraphicTransTileCircle : public platform::BitmapData {
  GX_CLASS(GraphicTransTileCircle, platform::BitmapData)
 public:
  static const char* const resourceName;
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
  static rt::Ref<GxBitmapClass> bitmapClass();
};

class GraphicTransTileDiamond : public platform::BitmapData {
  GX_CLASS(GraphicTransTileDiamond, platform::BitmapData)
 public:
  static const char* const resourceName;
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
  static rt::Ref<GxBitmapClass> bitmapClass();
};

// Registers the three bitmap classes (from bootAddons; idempotent).
void defineTransTileClasses();

}  // namespace gx
