#pragma once
// Helpers that act on sprites: vector shapes rendered into a sprite's
// pixels, filling, alpha masks, wrapping and bounding against the game
// area, spacing a list of objects, fades through a number tween and the
// flicker effect passed through.
//
// Every shape goes through one shared off-screen canvas: it is cleared,
// given the shape through the kit's Graphics, then rendered into the
// sprite's `pixels`, and the sprite is marked dirty. The option records
// (LineStyle, DrawOptions) are the caller's plain records: the defaults
// written into them stay there. A sprite without pixels (nothing loaded, or
// destroyed) is returned untouched. Static only, main thread only (the
// canvas makes every draw non-reentrant).
#include <optional>

#include "engine/math/GxColor.h"
#include "platform/bitmap/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace gx {

class GxFlicker;
class GxObject;
class GxSprite;

// Outline of a shape: thickness, color, pixelHinting, scaleMode, capsStyle,
// jointStyle, miterLimit (all optional, by name).
using LineStyle = rt::Record;
// How the canvas is rendered into the sprite: matrix, colorTransform,
// blendMode, clipRect, smoothing (all optional, by name).
using DrawOptions = rt::Record;

class GxSpriteUtil : public rt::Object {
  GX_CLASS(GxSpriteUtil, rt::Object)
 public:
  using Sprite = rt::Ref<GxSprite>;
  using Style = rt::Ref<LineStyle>;
  using Options = rt::Ref<DrawOptions>;

  static rt::Ref<platform::Sprite> flashGfxSprite;
  static rt::Ref<platform::Graphics> flashGfx;
  // Made by the helpers' boot (no window or GL needed); dropped by its reset.
  static void bootStatics();
  static void resetStatics();

  // The source with the mask's alpha channel becomes the output's pixels;
  // each of source and mask is a bitmap, a bitmap class or an asset key.
  // Null (output untouched) when either does not resolve.
  static Sprite alphaMask(const Sprite& output, const rt::Value& source, const rt::Value& mask);
  // A copy of the sprite's pixels with the mask sprite's alpha over the
  // sprite's hitbox becomes the output's pixels.
  static Sprite alphaMaskGxSprite(const Sprite& sprite, const Sprite& mask, const Sprite& output);
  static Sprite screenWrap(const Sprite& sprite, bool left = true, bool right = true, bool top = true,
                           bool bottom = true);
  // A max of 0 or less stands for the game's size; max wins over min.
  static Sprite bound(const Sprite& sprite, double minX = 0, double maxX = 0, double minY = 0, double maxY = 0);
  static void space(const rt::Ref<rt::Array>& objects, double startX, double startY,
                    std::optional<double> horizontalSpacing = std::nullopt,
                    std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                    const rt::Ref<rt::Function>& position = nullptr);

  static Sprite drawLine(const Sprite& sprite, double startX, double startY, double endX, double endY,
                         Style lineStyle = nullptr, Options drawStyle = nullptr);
  static Sprite drawCurve(const Sprite& sprite, double startX, double startY, double controlX, double controlY,
                          double endX, double endY, GxColor fillColor = GxColor::TRANSPARENT,
                          Style lineStyle = nullptr, Options drawStyle = nullptr);
  static Sprite drawRect(const Sprite& sprite, double x, double y, double width, double height,
                         GxColor fillColor = GxColor::WHITE, Style lineStyle = nullptr, Options drawStyle = nullptr);
  static Sprite drawRoundRect(const Sprite& sprite, double x, double y, double width, double height,
                              double ellipseWidth, double ellipseHeight, GxColor fillColor = GxColor::WHITE,
                              Style lineStyle = nullptr, Options drawStyle = nullptr);
  // A centre coordinate of -1 is the frame's centre; a radius below 1 is
  // half the frame's smaller side.
  static Sprite drawCircle(const Sprite& sprite, double x = -1, double y = -1, double radius = -1,
                           GxColor fillColor = GxColor::WHITE, Style lineStyle = nullptr,
                           Options drawStyle = nullptr);
  static Sprite drawEllipse(const Sprite& sprite, double x, double y, double width, double height,
                            GxColor fillColor = GxColor::WHITE, Style lineStyle = nullptr,
                            Options drawStyle = nullptr);
  // Upward isosceles triangle inscribed in the square (x, y, height, height).
  static Sprite drawTriangle(const Sprite& sprite, double x, double y, double height,
                             GxColor fillColor = GxColor::WHITE, Style lineStyle = nullptr,
                             Options drawStyle = nullptr);
  // An open outline through the vertices (a fill closes it); the array is
  // left as given.
  static Sprite drawPolygon(const Sprite& sprite, const rt::Ref<rt::Array>& vertices,
                            GxColor fillColor = GxColor::WHITE, Style lineStyle = nullptr,
                            Options drawStyle = nullptr);

  static void beginDraw(GxColor fillColor, Style lineStyle = nullptr);
  static Sprite endDraw(const Sprite& sprite, Options drawStyle = nullptr);
  static Sprite updateSpriteGraphic(const Sprite& sprite, Options drawStyle = nullptr);
  // Missing thickness, pixelHinting and miterLimit are written back (1,
  // false, 3); a missing color draws black without being written.
  static void setLineStyle(Style lineStyle);
  // A null record becomes a new one; missing thickness and color get 1 and
  // white, written back.
  static Style getDefaultLineStyle(Style lineStyle = nullptr);

  // The whole pixels bitmap; dirty only when pixels is not framePixels.
  static Sprite fill(const Sprite& sprite, GxColor fillColor);

  static rt::Ref<GxFlicker> flicker(const rt::Ref<GxObject>& object, double duration = 1, double interval = 0.04,
                                    bool endVisibility = true, bool forceRestart = true,
                                    rt::Ref<rt::Function> completionCallback = nullptr,
                                    rt::Ref<rt::Function> progressCallback = nullptr);
  static bool isFlickering(const rt::Ref<GxObject>& object);
  static rt::Ref<GxObject> stopFlickering(const rt::Ref<GxObject>& object);

  // Number tweens of the alpha to 1 (from 0 with resetAlpha) or to 0; the
  // sprite is returned at once.
  static Sprite fadeIn(const Sprite& sprite, double duration = 1, bool resetAlpha = false,
                       rt::Ref<rt::Function> onComplete = nullptr);
  static Sprite fadeOut(const Sprite& sprite, double duration = 1, rt::Ref<rt::Function> onComplete = nullptr);

 private:
  static void alphaTween(const Sprite& sprite, double value);
  static void fadeTo(const Sprite& sprite, double to, double duration, rt::Ref<rt::Function> onComplete);
  static bool hasPixels(const Sprite& sprite);
};

}  // namespace gx
