/*
 * Turns a source into a graphic, derives a second key from its key and the padding, and returns
 * the graphic cached under that key or builds and caches one. The pixel work therefore happens
 * only when the lookup misses.
 */
#include "engine/graphics/frames/PaddedCopy.h"

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "runtime/Error.h"

namespace gx {

rt::Ref<GxGraphic> paddedCopy(const rt::Value& source, const rt::Ref<GxPoint>& frameSize,
                              const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& border,
                              const rt::Ref<GxRect>& region) {
  BitmapFrontEnd& c = *BitmapFrontEnd::instance();
  auto graphic = c.add(source);
  if (!graphic) return nullptr;
  // A graphic without a key of its own takes part under the text "null".
  std::string key = c.getKeyWithSpacesAndBorders(graphic->key.value_or("null"), frameSize, spacing, border, region);
  if (auto cached = c.get(key)) return cached;
  rt::Ref<platform::BitmapData> pixels;
  try {
    pixels = GxBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, frameSize, spacing, border, region);
  } catch (const rt::KitError&) {
    return nullptr;  // refused: larger than a bitmap may be
  }
  // Stored under the derived key, so the next equal request ends at the lookup above.
  return c.add(rt::Value(pixels), false, key);
}

}  // namespace gx
