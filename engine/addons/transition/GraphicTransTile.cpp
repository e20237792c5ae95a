/*
 * Builds bitmaps from images compiled into the program and ties each one to a named bitmap class.
 * Construction runs in two steps: the base bitmap starts empty, then decodeStrip fills it from the
 * resource. The bitmapClass methods go through classOf, which finds a registered class or defines
 * it with a factory that constructs a new strip. Calling defineTransTileClasses early makes the
 * classes available by name before a transition asks for them.
 */
#include "engine/addons/transition/GraphicTransTile.h"

#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/Image.h"

namespace gx {

namespace {

// A strip without its resource stays an empty bitmap.
void decodeStrip(platform::BitmapData& bitmap, const char* resourceName) {
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    bitmap.fromImage(platform::Image::fromMemory(r->data, r->size));
}

// The key is the strip's runtime class name, the same one classOf searches for; if the two
// differed, the lookup would miss the registered class.
template <class Strip>
rt::Ref<GxBitmapClass> defineStrip() {
  return GxBitmapClass::define(std::string(Strip::staticClass().name()), [](int32_t w, int32_t h) {
    // The requested size reaches construct, which drops it. The -1 is a 32-bit fill with every bit
    // set, 0xFFFFFFFF.
    return rt::Ref<platform::BitmapData>(rt::New<Strip>(w, h, true, -1));
  });
}

// Searching before defining means a second call returns the class registered by the first.
template <class Strip>
rt::Ref<GxBitmapClass> classOf() {
  if (auto found = GxBitmapClass::find(Strip::staticClass().name())) return found;
  return defineStrip<Strip>();
}

}  // namespace

const char* const GraphicTransTileSquare::resourceName = "__ASSET__:bitmap_gx_addons_transition_GraphicTransTileSquare";
const char* const GraphicTransTileCircle::resourceName = "__ASSET__:bitmap_gx_addons_transition_GraphicTransTileCircle";
const char* const GraphicTransTileDiamond::resourceName =
    "__ASSET__:bitmap_gx_addons_transition_GraphicTransTileDiamond";

// The base is made 0 x 0, so there are no pixels for fillRGBA to colour at this point; the size
// comes with the decoded image.
void GraphicTransTileSquare::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  decodeStrip(*this, resourceName);
}
void GraphicTransTileCircle::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  decodeStrip(*this, resourceName);
}
void GraphicTransTileDiamond::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  decodeStrip(*this, resourceName);
}

rt::Ref<GxBitmapClass> GraphicTransTileSquare::bitmapClass() { return classOf<GraphicTransTileSquare>(); }
rt::Ref<GxBitmapClass> GraphicTransTileCircle::bitmapClass() { return classOf<GraphicTransTileCircle>(); }
rt::Ref<GxBitmapClass> GraphicTransTileDiamond::bitmapClass() { return classOf<GraphicTransTileDiamond>(); }

void defineTransTileClasses() {
  (void)GraphicTransTileSquare::bitmapClass();
  (void)GraphicTransTileCircle::bitmapClass();
  (void)GraphicTransTileDiamond::bitmapClass();
}

// These defaults repeat the ones in the header, since a runtime constructor call cannot see C++
// default arguments. Change both together.
GX_DEFINE_CLASS(GraphicTransTileSquare, "gx.addons.transition.GraphicTransTileSquare") {
  c.staticGetter("resourceName", [] { return std::string(GraphicTransTileSquare::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}
GX_DEFINE_CLASS(GraphicTransTileCircle, "gx.addons.transition.GraphicTransTileCircle") {
  c.staticGetter("resourceName", [] { return std::string(GraphicTransTileCircle::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}
GX_DEFINE_CLASS(GraphicTransTileDiamond, "gx.addons.transition.GraphicTransTileDiamond") {
  c.staticGetter("resourceName", [] { return std::string(GraphicTransTileDiamond::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

}  // namespace gx
