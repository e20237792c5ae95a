/*
 * Brings the graphics layer up and gives tests a fresh cache. Calling each class's staticClass()
 * or type info registers it by name before the cache and the asset catalogue are put in place.
 */
#include "engine/graphics/Boot.h"

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/GxBitmapClass.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/KitAssetCatalogue.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"

namespace gx {

void bootGraphics() {
  (void)rt::EnumTraits<GxFrameCollectionTypeId>::info();
  (void)GxBitmapClass::staticClass();
  (void)GxGraphic::staticClass();
  (void)GxFrame::staticClass();
  (void)GxFramesCollection::staticClass();
  (void)GxImageFrame::staticClass();
  (void)GxAtlasFrames::staticClass();
  (void)GxTileFrames::staticClass();
  (void)BitmapFrontEnd::staticClass();
  (void)BitmapFrontEnd::instance();
  // A catalogue installed earlier stays, so calling this again does not replace it.
  if (!BitmapFrontEnd::assets()) BitmapFrontEnd::setAssets(std::make_shared<KitAssetCatalogue>());
}

void resetGraphics() {
  // The old cache is reset while it is still the current one, and replaced only afterwards.
  if (auto cache = BitmapFrontEnd::instance()) cache->reset();
  BitmapFrontEnd::setInstance(rt::New<BitmapFrontEnd>());
}

}  // namespace gx
