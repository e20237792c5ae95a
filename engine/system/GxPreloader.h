#pragma once
// The engine's loading screen: the logo with a glow, a progress bar and a
// percentage line, laid out in a buffer of half the stage's resolution that
// is shown at twice its size. From back to front: background, light, bar,
// text, logo, glow, corners, scan lines.
#include "engine/system/GxBasePreloader.h"
#include "platform/text/TextField.h"

namespace gx {

// The embedded images of the screen. Each decodes its image when made; the
// size arguments are ignored.
class GraphicLogoLight : public platform::BitmapData {
  GX_CLASS(GraphicLogoLight, platform::BitmapData)
 public:
  static const char* const resourceName;
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
};

class GraphicLogoCorners : public platform::BitmapData {
  GX_CLASS(GraphicLogoCorners, platform::BitmapData)
 public:
  static const char* const resourceName;
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
};

class GxPreloader : public GxBasePreloader {
  GX_CLASS(GxPreloader, GxBasePreloader)
 public:
  rt::Ref<platform::Sprite> _buffer;
  rt::Ref<platform::Bitmap> _bmpBar;
  rt::Ref<platform::TextField> _text;
  rt::Ref<platform::Sprite> _logo;
  rt::Ref<platform::Sprite> _logoGlow;

  // No time given counts as 0.
  void construct(double minDisplayTime0 = 0) { GxBasePreloader::construct(minDisplayTime0); }

  void create() override;
  void destroy() override;
  void update(double percent) override;

 private:
  rt::Ref<platform::Sprite> makeLogo(const char* blendMode);
};

}  // namespace gx
