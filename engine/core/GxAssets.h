#pragma once
// Static helpers over the engine's assets: the names of its two font
// families, the routine that draws its logo, and the rules that turn the forms
// a graphic or a sound may be named in (a bitmap, a bitmap class, an asset id)
// into the display kit's objects, and the virtual pad's frames (cut from its
// embedded image by its embedded table; nothing in the program draws a
// virtual pad). Registers nothing: the program's asset catalogue lists the
// engine's embedded files.
#include <optional>
#include <string>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxAtlasFrames;

class GxAssets : public rt::Object {
  GX_CLASS(GxAssets, rt::Object)
 public:
  static std::string FONT_DEFAULT;
  static std::string FONT_DEBUGGER;

  // Five filled polygons on a 100 x 100 grid: the centre diamond, then the
  // corners. Canvas is anything with beginFill(colour), moveTo, lineTo and
  // endFill, such as the kit's Graphics.
  template <class Canvas>
  static void drawLogoOn(Canvas& graphics);
  static void drawLogo(const rt::Ref<platform::Graphics>& graphics);

  // The registry's bitmap for the id (not cached by the kit), or null.
  static rt::Ref<platform::BitmapData> getBitmapData(const std::string& id);
  // A new instance of the class made with width and height 0; null when it
  // is not a bitmap.
  static rt::Ref<platform::BitmapData> getBitmapFromClass(const rt::Value& bitmapClass);
  // A bitmap as it is, a bitmap class through getBitmapFromClass, an asset id
  // through getBitmapData; anything else null.
  static rt::Ref<platform::BitmapData> resolveBitmapData(const rt::Value& source);
  // A given key wins; otherwise a class gives its full name, a text itself,
  // anything else (bitmaps included) nothing.
  static std::optional<std::string> resolveKey(const rt::Value& source, std::optional<std::string> key = std::nullopt);
  // The engine's sounds are Ogg Vorbis files named without the extension.
  static rt::Ref<rt::Object> getSound(const std::string& id);
  // The virtual pad's 11 frames, named as in its embedded table.
  static rt::Ref<GxAtlasFrames> getVirtualInputFrames();

 private:
  struct Piece {
    int32_t color;
    int32_t count;
    double points[9][2];
  };
  static const Piece logo_[5];
};

template <class Canvas>
void GxAssets::drawLogoOn(Canvas& graphics) {
  for (const Piece& piece : logo_) {
    graphics.beginFill(piece.color);
    graphics.moveTo(piece.points[0][0], piece.points[0][1]);
    for (int32_t i = 1; i < piece.count; ++i) graphics.lineTo(piece.points[i][0], piece.points[i][1]);
    graphics.endFill();
  }
}

}  // namespace gx
