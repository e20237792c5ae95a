/*
 * Draws the loading screen and animates it from a single progress number. Creation measures the
 * stage, builds the layers in back-to-front order inside one scaled buffer and keeps references to
 * the parts that change. Each update then sets the bar, the text and the layer opacities from the
 * progress value, and tear-down drops the buffer, after which updates do nothing.
 */
#include "engine/system/GxPreloader.h"

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/core/GxVersion.h"
#include "engine/system/GraphicLogo.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFormat.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace gx {

using platform::Bitmap;
using platform::BitmapData;
using platform::Sprite;

namespace {
constexpr int32_t kBackgroundColor = 0x00345E;
constexpr int32_t kBarColor = 0x5F6AFF;
constexpr int32_t kScanLineWhite = 0xFFFFFF;
}  // namespace

const char* const GraphicLogoLight::resourceName = "__ASSET__:bitmap_gx_system__GxPreloader_GraphicLogoLight";
const char* const GraphicLogoCorners::resourceName = "__ASSET__:bitmap_gx_system__GxPreloader_GraphicLogoCorners";

void GraphicLogoLight::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  BitmapData::construct(0, 0, transparent, fillRGBA);
  loadEmbeddedImage(*this, resourceName);
}

void GraphicLogoCorners::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  BitmapData::construct(0, 0, transparent, fillRGBA);
  loadEmbeddedImage(*this, resourceName);
}

// Draws the logo, scales it and then centres it; the position is worked out from the scaled size,
// so the scale has to be set first. For a buffer 240 high the scale is 240 * 0.125 * 0.04 = 1.2. A
// null blendMode keeps the sprite's default.
rt::Ref<Sprite> GxPreloader::makeLogo(const char* blendMode) {
  auto logo = rt::New<Sprite>();
  GxAssets::drawLogo(logo->get_graphics());
  if (blendMode) logo->blendMode = blendMode;
  logo->scaleX = logo->scaleY = _height * 0.125 * 0.04;
  logo->x = (_width - logo->get_width()) * 0.5;
  logo->y = (_height - logo->get_height()) * 0.5;
  return logo;
}

void GxPreloader::create() {
  _buffer = rt::New<Sprite>();
  _buffer->scaleX = _buffer->scaleY = 2;
  addChild(_buffer);
  platform::Stage* stage = get_stage();
  const double stageW = stage ? stage->get_stageWidth() : 0, stageH = stage ? stage->get_stageHeight() : 0;
  // Sizes are in buffer pixels: a stage of 640 by 480 gives 320 by 240, and a fraction is dropped.
  // The layers below are laid out from these two fields, so they must be set before anything else
  // is built. Without a stage both are 0.
  _width = rt::toInt32(stageW / _buffer->scaleX);
  _height = rt::toInt32(stageH / _buffer->scaleY);

  _buffer->addChild(rt::New<Bitmap>(rt::New<BitmapData>(_width, _height, false, kBackgroundColor)));

  rt::Ref<Bitmap> light = createBitmap(rt::classValueOf<GraphicLogoLight>(), rt::fn([this](rt::Args args) {
                                         auto* b = args.empty() ? nullptr : args[0].as<Bitmap>();
                                         if (!b) return rt::Value();
                                         // Both sides take the buffer's height, which makes the
                                         // light a square. In a 320 by 240 buffer it is 240 wide
                                         // and starts at x = 40. The position comes last because
                                         // it reads the new width.
                                         b->set_height(_height);
                                         b->set_width(_height);
                                         b->x = (_width - b->get_width()) * 0.5;
                                         return rt::Value();
                                       }));
  light->smoothing = true;
  _buffer->addChild(light);

  // One pixel wide, so that the scaleX set in update is the bar's length in pixels. Seven high and
  // placed at _height - 11, it leaves 4 pixels below it.
  _bmpBar = rt::New<Bitmap>(rt::New<BitmapData>(1, 7, false, kBarColor));
  _bmpBar->x = 4;
  _bmpBar->y = _height - 11;
  _buffer->addChild(_bmpBar);

  _text = rt::New<platform::TextField>();
  _text->set_defaultTextFormat(rt::New<platform::TextFormat>(GxAssets::FONT_DEFAULT, 8.0, kBarColor));
  _text->set_embedFonts(true);
  _text->selectable = false;
  _text->multiline = false;
  _text->x = 2;
  _text->y = _bmpBar->y - 11;
  _text->set_width(200);
  _buffer->addChild(_text);

  _logo = makeLogo(nullptr);
  _buffer->addChild(_logo);
  // A second copy exactly over the first. Its "screen" blend can only brighten what lies under it,
  // and its opacity is driven separately in update.
  _logoGlow = makeLogo("screen");
  _buffer->addChild(_logoGlow);

  rt::Ref<Bitmap> corners = createBitmap(rt::classValueOf<GraphicLogoCorners>(), rt::fn([this](rt::Args args) {
                                           auto* b = args.empty() ? nullptr : args[0].as<Bitmap>();
                                           if (!b) return rt::Value();
                                           // Stretched over the whole buffer, so the image's
                                           // proportions follow the stage's.
                                           b->set_width(_width);
                                           b->set_height(_height);
                                           return rt::Value();
                                         }));
  corners->smoothing = true;
  _buffer->addChild(corners);

  auto lines = rt::New<BitmapData>(_width, _height, false, kScanLineWhite);
  // The bitmap starts out white and each even row is painted black, which gives alternating lines
  // one buffer pixel high.
  for (int32_t y = 0; y < _height; y += 2)
    for (int32_t x = 0; x < _width; ++x) lines->setPixel(x, y, 0);
  auto scanLines = rt::New<Bitmap>(lines);
  scanLines->blendMode = "overlay";
  scanLines->set_alpha(0.25);
  _buffer->addChild(scanLines);

  GxBasePreloader::create();
}

void GxPreloader::destroy() {
  // Taking the buffer off removes all its layers with it. Clearing the references lets them go and
  // makes update return early.
  if (_buffer) removeChild(_buffer);
  _buffer = nullptr;
  _bmpBar = nullptr;
  _text = nullptr;
  _logo = nullptr;
  _logoGlow = nullptr;
  GxBasePreloader::destroy();
}

void GxPreloader::update(double percent) {
  if (!_buffer) return;
  // The 8 is the 4 pixel margin on each side: in a buffer 320 wide, half progress gives (320 - 8)
  // * 0.5 = 156 pixels and full progress 312.
  _bmpBar->scaleX = (_width - 8) * percent;
  const std::string version = GxG::VERSION ? GxG::VERSION->toString() : std::string();
  // The percentage is cut, not rounded, so 0.999 still reads 99%.
  _text->set_text(version + " " + rt::numberToString(rt::toInt32(percent * 100)) + "%");
  const double p = percent;
  // The stages are dark, flickering glow, dark, flickering logo, steady logo with a growing glow,
  // glow alone fading, and the whole buffer fading. From 0.7 to 0.8 no branch applies and the last
  // opacities stay. A screen with no minimum time is updated once with 1, so it goes straight to
  // the last branch.
  if (p < 0.1) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(0);
  } else if (p < 0.15) {
    _logoGlow->set_alpha(random());
    _logo->set_alpha(0);
  } else if (p < 0.2) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(0);
  } else if (p < 0.25) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(random());
  } else if (p < 0.7) {
    // The value is below 0 until progress reaches 0.45, then climbs to about 0.56 at 0.7.
    _logoGlow->set_alpha((p - 0.45) / 0.45);
    _logo->set_alpha(1);
  } else if (p > 0.8 && p < 0.9) {
    // Falls from 1 to 0 across this tenth of the progress: 0.85 gives 0.5.
    _logoGlow->set_alpha(1 - (p - 0.8) / 0.1);
    _logo->set_alpha(0);
  } else if (p > 0.9) {
    // Fades all layers together, since they are children of the buffer: 0.95 gives 0.5 and 1 gives
    // 0.
    _buffer->set_alpha(1 - (p - 0.9) / 0.1);
  }
}

GX_DEFINE_CLASS(GraphicLogoLight, "gx.system._GxPreloader.GraphicLogoLight") {
  c.staticGetter("resourceName", [] { return std::string(GraphicLogoLight::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

GX_DEFINE_CLASS(GraphicLogoCorners, "gx.system._GxPreloader.GraphicLogoCorners") {
  c.staticGetter("resourceName", [] { return std::string(GraphicLogoCorners::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

GX_DEFINE_CLASS(GxPreloader, "gx.system.GxPreloader") {
  using T = GxPreloader;
  c.field("_buffer", &T::_buffer)
      .field("_bmpBar", &T::_bmpBar)
      .field("_text", &T::_text)
      .field("_logo", &T::_logo)
      .field("_logoGlow", &T::_logoGlow)
      .constructor<double>({0});
}

}  // namespace gx
