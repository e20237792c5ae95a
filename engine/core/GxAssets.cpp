/*
 * Turns the ways of naming an asset into the objects the engine works with, and draws the logo
 * from a fixed table of polygons. resolveBitmapData picks a route by the kind of value it gets,
 * and resolveKey uses the same kinds to find a name for the result. The only state is the two font
 * names, which are mutable statics.
 */
#include "engine/core/GxAssets.h"

#include "engine/core/GraphicVirtualInput.h"
#include "engine/core/VirtualInputData.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"

#include "platform/assets/Assets.h"
#include "runtime/Reflect.h"

namespace gx {

std::string GxAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string GxAssets::FONT_DEBUGGER = "Monsterrat";

// Each outline repeats its first point to close itself, and the count includes that repeat: the
// octagon has 8 corners and a count of 9. The count must match the points listed, because the
// unused rest of the array is zero and would draw a line to (0, 0).
const GxAssets::Piece GxAssets::logo_[5] = {
    {0x00B922, 9, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
    {0xFFC132, 6, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
    {0xF5274E, 6, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
    {0x3641FF, 6, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
    {0x04CDFB, 6, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
};

void GxAssets::drawLogo(const rt::Ref<platform::Graphics>& graphics) {
  if (graphics) drawLogoOn(*graphics);
}

// Asking exists first makes an unknown id a plain null, with no load attempted.
rt::Ref<platform::BitmapData> GxAssets::getBitmapData(const std::string& id) {
  if (!platform::Assets::exists(id)) return nullptr;
  return platform::Assets::getBitmapData(id, false);
}

// The class is created with two arguments, width and height, so its constructor has to accept
// them.
rt::Ref<platform::BitmapData> GxAssets::getBitmapFromClass(const rt::Value& bitmapClass) {
  const rt::Value size[] = {rt::Value(0), rt::Value(0)};
  rt::Value made = rt::createInstance(bitmapClass, size);
  return rt::Ref<platform::BitmapData>(made.as<platform::BitmapData>());
}

rt::Ref<platform::BitmapData> GxAssets::resolveBitmapData(const rt::Value& source) {
  if (auto* bitmap = source.as<platform::BitmapData>()) return rt::Ref<platform::BitmapData>(bitmap);
  if (source.isObject() && source.asObject()->kind() == rt::ObjectKind::ClassValue) return getBitmapFromClass(source);
  if (source.isString()) return getBitmapData(source.asString());
  return nullptr;
}

// A key that is present wins even when it is an empty string, since only its presence is tested. A
// bitmap instance has no name to offer, so without a key its caller gets nothing.
std::optional<std::string> GxAssets::resolveKey(const rt::Value& source, std::optional<std::string> key) {
  if (key) return key;
  if (source.isObject() && source.asObject()->kind() == rt::ObjectKind::ClassValue) return rt::getClassName(source);
  if (source.isString()) return source.asString();
  return std::nullopt;
}

// The extension is always added: "beep" asks for "beep.ogg", and an id that already ends in it
// would get it twice.
rt::Ref<rt::Object> GxAssets::getSound(const std::string& id) { return platform::Assets::getSound(id + ".ogg"); }

// Each call makes a new bitmap and a new table; the table is turned into text because the sheet
// packer reader is given its frames in that form.
rt::Ref<GxAtlasFrames> GxAssets::getVirtualInputFrames() {
  rt::Ref<GxGraphic> graphic = GxGraphic::fromBitmapData(rt::New<GraphicVirtualInput>(0, 0));
  std::string text = rt::New<VirtualInputData>()->toString();
  return GxAtlasFrames::fromSpriteSheetPacker(rt::Value(graphic), rt::Value(text));
}

GX_DEFINE_CLASS(GxAssets, "gx.system.GxAssets") {
  c.staticField("FONT_DEFAULT", &GxAssets::FONT_DEFAULT)
      .staticField("FONT_DEBUGGER", &GxAssets::FONT_DEBUGGER)
      .staticMethod("drawLogo", &GxAssets::drawLogo)
      .staticMethod("getBitmapData", &GxAssets::getBitmapData)
      .staticMethod("getBitmapFromClass", &GxAssets::getBitmapFromClass)
      .staticMethod("resolveBitmapData", &GxAssets::resolveBitmapData)
      .staticMethod("resolveKey", &GxAssets::resolveKey)
      .staticMethod("getSound", &GxAssets::getSound)
      .staticMethod("getVirtualInputFrames", &GxAssets::getVirtualInputFrames);
}

}  // namespace gx
