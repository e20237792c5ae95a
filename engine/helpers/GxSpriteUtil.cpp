/*
 * Draws vector shapes into sprite bitmaps, and also masks, wraps, bounds, spaces, fills and fades
 * sprites. A shape call runs beginDraw, which clears the shared canvas and sets outline and fill,
 * then sends path commands to flashGfx, then runs endDraw, which ends the fill and lets
 * updateSpriteGraphic render flashGfxSprite into the sprite's pixels. bootStatics has to run
 * before the first shape, because the drawing code uses flashGfx without testing it. Fades take
 * another path: fadeTo starts a number tween whose step function writes the alpha.
 */
#include "engine/helpers/GxSpriteUtil.h"

#include <algorithm>

#include "engine/addons/effects/GxFlicker.h"
#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/NumTween.h"
#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/BlendMode.h"
#include "platform/bitmap/GraphicsStyles.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "runtime/TypeConv.h"

namespace gx {

namespace {

// Graphics takes colour and opacity as separate arguments, so the packed ARGB value is split:
// 0x80FF0000 gives 0xFF0000 here and 128 / 255, about 0.5, from alphaOf.
int32_t rgbOf(GxColor c) { return int32_t(uint32_t(c.toInt()) & 0xFFFFFFu); }
// The cast to unsigned comes before the shift so that a set top bit is not sign-extended:
// 0xFF000000 gives 255 and so 1.0.
double alphaOf(GxColor c) { return double(uint32_t(c.toInt()) >> 24) / 255.0; }

// A missing field, or one holding null, takes the default and keeps it.
rt::Value defaulted(rt::Record& record, const char* name, rt::Value fallback) {
  rt::Value v = record.get(name);
  if (!v.isNull()) return v;
  record.set(name, fallback);
  return fallback;
}

// Puts a taken-off vertex back at the front however the draw ends.
struct FrontRestore {
  // Not owned: the array must outlive this guard, which in drawPolygon the caller's reference
  // ensures. It may be null, as long as taken stays false.
  rt::Array* array;
  rt::Value vertex;
  // Set only after the vertex has really been erased, so a null or empty array gets nothing
  // inserted.
  bool taken;
  ~FrontRestore() {
    if (taken) array->items.insert(array->items.begin(), vertex);
  }
};

}  // namespace

// Both are null until bootStatics. flashGfx belongs to flashGfxSprite, so commands sent to the one
// appear when the other is rendered.
rt::Ref<platform::Sprite> GxSpriteUtil::flashGfxSprite;
rt::Ref<platform::Graphics> GxSpriteUtil::flashGfx;

void GxSpriteUtil::bootStatics() {
  // A repeated boot keeps the existing canvas, and references to it stay valid.
  if (flashGfxSprite) return;
  flashGfxSprite = rt::New<platform::Sprite>();
  flashGfx = flashGfxSprite->get_graphics();
}

void GxSpriteUtil::resetStatics() {
  flashGfx = nullptr;
  // Clearing this one is what lets a later bootStatics build a new canvas, since it is the field
  // tested there.
  flashGfxSprite = nullptr;
}

// Also covers a null sprite, so callers need no null test of their own before they touch the
// pixels.
bool GxSpriteUtil::hasPixels(const Sprite& sprite) { return sprite && sprite->get_pixels(); }

// ---- Masks ---------------------------------------------------------------------------

GxSpriteUtil::Sprite GxSpriteUtil::alphaMask(const Sprite& output, const rt::Value& source, const rt::Value& mask) {
  rt::Ref<platform::BitmapData> data = GxAssets::resolveBitmapData(source);
  rt::Ref<platform::BitmapData> maskData = GxAssets::resolveBitmapData(mask);
  if (!data || !maskData || !output) return nullptr;
  // The mask goes into a clone, so the bitmap that the source resolved to keeps its own alpha.
  rt::Ref<platform::BitmapData> copy = data->clone();
  // Only the alpha channel is copied, over the full size of the source; the colours stay those of
  // the source.
  copy->copyChannel(maskData, rt::New<platform::Rectangle>(0, 0, data->get_width(), data->get_height()),
                    rt::New<platform::Point>(), platform::BitmapDataChannel::ALPHA,
                    platform::BitmapDataChannel::ALPHA);
  output->set_pixels(copy);
  return output;
}

GxSpriteUtil::Sprite GxSpriteUtil::alphaMaskGxSprite(const Sprite& sprite, const Sprite& mask, const Sprite& output) {
  // Unlike alphaMask, which answers null on failure, this hands back the output unchanged.
  if (!hasPixels(sprite) || !hasPixels(mask) || !output) return output;
  sprite->drawFrame();
  rt::Ref<platform::BitmapData> copy = sprite->get_pixels()->clone();
  // The rectangle comes from the sprite's width and height, not from the bitmap. Where the bitmap
  // is larger, the pixels outside the rectangle keep the alpha they had.
  copy->copyChannel(mask->get_pixels(), rt::New<platform::Rectangle>(0, 0, sprite->get_width(), sprite->get_height()),
                    rt::New<platform::Point>(), platform::BitmapDataChannel::ALPHA,
                    platform::BitmapDataChannel::ALPHA);
  output->set_pixels(copy);
  return output;
}

// ---- Placement -----------------------------------------------------------------------

GxSpriteUtil::Sprite GxSpriteUtil::screenWrap(const Sprite& sprite, bool left, bool right, bool top, bool bottom) {
  if (!sprite) return sprite;
  // Leaving on the left counts once half the frame is past the edge: a 32 wide frame at x = -16
  // gives -16 + 16 = 0 and moves to the right edge. The else matters, because the new x equals
  // GxG::width and would otherwise meet the right-hand test in the same call.
  if (left && sprite->x + sprite->frameWidth * 0.5 <= 0) sprite->set_x(GxG::width);
  else if (right && sprite->x >= GxG::width) sprite->set_x(0);
  // Tested apart from the horizontal pair, so a sprite leaving through a corner wraps on both axes
  // in one call.
  if (top && sprite->y + sprite->frameHeight * 0.5 <= 0) sprite->set_y(GxG::height);
  else if (bottom && sprite->y >= GxG::height) sprite->set_y(0);
  return sprite;
}

GxSpriteUtil::Sprite GxSpriteUtil::bound(const Sprite& sprite, double minX, double maxX, double minY, double maxY) {
  if (!sprite) return sprite;
  if (maxX <= 0) maxX = GxG::width;
  if (maxY <= 0) maxY = GxG::height;
  // The limits apply to the sprite's top-left corner, so the frame size comes off: maxX 640 with a
  // 32 wide frame stops x at 608. This has to follow the game-size substitution, or a small
  // positive max that turns negative here would be replaced by the game's size.
  maxX -= sprite->frameWidth;
  maxY -= sprite->frameHeight;
  // max is applied last, so it wins when min > max.
  sprite->set_x(std::min(std::max(sprite->x, minX), maxX));
  sprite->set_y(std::min(std::max(sprite->y, minY), maxY));
  return sprite;
}

void GxSpriteUtil::space(const rt::Ref<rt::Array>& objects, double startX, double startY,
                         std::optional<double> horizontalSpacing, std::optional<double> verticalSpacing,
                         bool spaceFromBounds, const rt::Ref<rt::Function>& position) {
  if (!objects || objects->items.empty()) return;
  auto place = [&](GxObject& o, double x, double y) {
    // With a callback the object is not moved here; the callback receives the target position and
    // has to apply it. The running position advances the same either way.
    if (position) rt::call(rt::Value(position), {rt::Value(rt::Ref<GxObject>(&o)), rt::Value(x), rt::Value(y)});
    else {
      o.set_x(x);
      o.set_y(y);
    }
  };
  rt::Ref<GxObject> first(objects->items[0].as<GxObject>());
  // The first entry anchors the row, so nothing is placed if it is not a GxObject.
  if (!first) return;
  double prevWidth = 0, prevHeight = 0;
  // An axis without spacing ignores its start value, and objects keep their own coordinate on it.
  double runningX = first->x, runningY = first->y;
  if (horizontalSpacing) {
    runningX = startX;
    // Left at 0 without spaceFromBounds, which makes the spacing count from left edge to left edge
    // instead of from the previous object's right edge.
    if (spaceFromBounds) prevWidth = first->get_width();
  }
  if (verticalSpacing) {
    runningY = startY;
    if (spaceFromBounds) prevHeight = first->get_height();
  }
  place(*first, runningX, runningY);
  for (size_t i = 1; i < objects->items.size(); ++i) {
    rt::Ref<GxObject> o(objects->items[i].as<GxObject>());
    // A skipped entry takes no room: neither the running position nor the previous size changes.
    if (!o) continue;
    double x = o->x, y = o->y;
    // With startX 10, spacing 5 and widths 20 and 30, spaceFromBounds gives x = 10, then 10 + 20 +
    // 5 = 35, then 35 + 30 + 5 = 70. Without it the result is 10, 15, 20.
    if (horizontalSpacing) runningX = x = runningX + prevWidth + *horizontalSpacing;
    if (verticalSpacing) runningY = y = runningY + prevHeight + *verticalSpacing;
    place(*o, x, y);
    if (spaceFromBounds) {
      // Read after place, so a callback that resizes the object affects where the next one goes.
      // The first object's size was read before its placement.
      prevWidth = o->get_width();
      prevHeight = o->get_height();
    }
  }
}

// ---- Shapes --------------------------------------------------------------------------

GxSpriteUtil::Sprite GxSpriteUtil::drawLine(const Sprite& sprite, double startX, double startY, double endX,
                                            double endY, Style lineStyle, Options drawStyle) {
  // A line has no fill, so without a default style a null lineStyle would draw nothing.
  lineStyle = getDefaultLineStyle(lineStyle);
  beginDraw(GxColor::TRANSPARENT, lineStyle);
  flashGfx->moveTo(startX, startY);
  flashGfx->lineTo(endX, endY);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawCurve(const Sprite& sprite, double startX, double startY, double controlX,
                                             double controlY, double endX, double endY, GxColor fillColor,
                                             Style lineStyle, Options drawStyle) {
  // Applied to filled curves as well, so a curve passed without a style gets a white outline of
  // thickness 1.
  lineStyle = getDefaultLineStyle(lineStyle);
  beginDraw(fillColor, lineStyle);
  flashGfx->moveTo(startX, startY);
  flashGfx->curveTo(controlX, controlY, endX, endY);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawRect(const Sprite& sprite, double x, double y, double width, double height,
                                            GxColor fillColor, Style lineStyle, Options drawStyle) {
  // A null style is passed on as it is, and setLineStyle then sets nothing, so the rectangle is
  // filled without an outline.
  beginDraw(fillColor, lineStyle);
  flashGfx->drawRect(x, y, width, height);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawRoundRect(const Sprite& sprite, double x, double y, double width,
                                                 double height, double ellipseWidth, double ellipseHeight,
                                                 GxColor fillColor, Style lineStyle, Options drawStyle) {
  beginDraw(fillColor, lineStyle);
  flashGfx->drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawCircle(const Sprite& sprite, double x, double y, double radius,
                                              GxColor fillColor, Style lineStyle, Options drawStyle) {
  // Tested here already, before updateSpriteGraphic does it, because the defaults below read the
  // sprite.
  if (!hasPixels(sprite)) return sprite;
  if (x == -1 || y == -1) {
    rt::Ref<GxPoint> midpoint = sprite->getGraphicMidpoint();
    // The midpoint is in the same space as sprite->x, while the canvas starts at the sprite's own
    // corner: a midpoint of 120 on a sprite at 100 becomes 20.
    if (x == -1) x = midpoint->x - sprite->x;
    if (y == -1) y = midpoint->y - sprite->y;
    // Handed back only after both coordinates have been read.
    midpoint->put();
  }
  // Dividing by 2.0 keeps the half: a 40 by 15 frame gives a radius of 7.5.
  if (radius < 1) radius = std::min(sprite->frameWidth, sprite->frameHeight) / 2.0;
  beginDraw(fillColor, lineStyle);
  flashGfx->drawCircle(x, y, radius);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawEllipse(const Sprite& sprite, double x, double y, double width, double height,
                                               GxColor fillColor, Style lineStyle, Options drawStyle) {
  beginDraw(fillColor, lineStyle);
  flashGfx->drawEllipse(x, y, width, height);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawTriangle(const Sprite& sprite, double x, double y, double height,
                                                GxColor fillColor, Style lineStyle, Options drawStyle) {
  beginDraw(fillColor, lineStyle);
  // Starts at the apex and runs to the lower right, the lower left and back. For x = 0, y = 0,
  // height = 10 the corners are (5, 0), (10, 10) and (0, 10). The last lineTo is needed for the
  // outline's left side.
  flashGfx->moveTo(x + height / 2, y);
  flashGfx->lineTo(x + height, y + height);
  flashGfx->lineTo(x, y + height);
  flashGfx->lineTo(x + height / 2, y);
  return endDraw(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::drawPolygon(const Sprite& sprite, const rt::Ref<rt::Array>& vertices,
                                               GxColor fillColor, Style lineStyle, Options drawStyle) {
  beginDraw(fillColor, lineStyle);
  // Destroyed after endDraw has produced the return value, so the array is one vertex short while
  // the canvas is rendered. A null or empty array still reaches endDraw, with no path drawn.
  FrontRestore restore{vertices.get(), rt::Value(), false};
  if (vertices && !vertices->items.empty()) {
    restore.vertex = vertices->items.front();
    // Taken off so that the loop below holds only the points to draw lines to; the first one just
    // sets the pen.
    vertices->items.erase(vertices->items.begin());
    restore.taken = true;
    if (auto* p = restore.vertex.as<GxPoint>()) flashGfx->moveTo(p->x, p->y);
    for (const rt::Value& v : vertices->items)
      if (auto* p = v.as<GxPoint>()) flashGfx->lineTo(p->x, p->y);
  }
  return endDraw(sprite, drawStyle);
}

// ---- The pipeline --------------------------------------------------------------------

void GxSpriteUtil::beginDraw(GxColor fillColor, Style lineStyle) {
  // The canvas still holds the previous shape, which would be rendered again into this sprite
  // without the clear.
  flashGfx->clear();
  setLineStyle(lineStyle);
  // Only the exact TRANSPARENT value skips the fill; another colour with zero alpha still begins
  // one.
  if (fillColor.toInt() != GxColor::TRANSPARENT) flashGfx->beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

GxSpriteUtil::Sprite GxSpriteUtil::endDraw(const Sprite& sprite, Options drawStyle) {
  flashGfx->endFill();
  return updateSpriteGraphic(sprite, drawStyle);
}

GxSpriteUtil::Sprite GxSpriteUtil::updateSpriteGraphic(const Sprite& sprite, Options drawStyle) {
  if (!drawStyle) drawStyle = rt::newRecord();
  // Runs before the pixel test, so the default lands in the caller's record even when nothing is
  // drawn.
  bool smoothing = defaulted(*drawStyle, "smoothing", rt::Value(false)).asBool();
  if (!hasPixels(sprite)) return sprite;
  // Draws over what the bitmap already holds, so successive shapes add up on the same sprite.
  sprite->get_pixels()->draw(flashGfxSprite, rt::fromValue<rt::Ref<platform::Matrix>>(drawStyle->get("matrix")),
                             rt::fromValue<rt::Ref<platform::ColorTransform>>(drawStyle->get("colorTransform")),
                             rt::fromValue<platform::BlendMode>(drawStyle->get("blendMode")),
                             rt::fromValue<rt::Ref<platform::Rectangle>>(drawStyle->get("clipRect")), smoothing);
  // The bitmap was changed in place, without set_pixels, so the flag has to be raised here.
  sprite->dirty = true;
  return sprite;
}

void GxSpriteUtil::setLineStyle(Style lineStyle) {
  if (!lineStyle) return;
  rt::Value colorValue = lineStyle->get("color");
  // Black applies to shapes such as drawRect given a style without a colour. drawLine and
  // drawCurve never get here without one, since getDefaultLineStyle has already stored white.
  GxColor color = colorValue.isNull() ? GxColor(GxColor::BLACK) : rt::fromValue<GxColor>(colorValue);
  double thickness = defaulted(*lineStyle, "thickness", rt::Value(1)).asNumber();
  bool pixelHinting = defaulted(*lineStyle, "pixelHinting", rt::Value(false)).asBool();
  double miterLimit = defaulted(*lineStyle, "miterLimit", rt::Value(3)).asNumber();
  flashGfx->lineStyle(thickness, rgbOf(color), alphaOf(color), pixelHinting,
                      rt::fromValue<platform::LineScaleMode>(lineStyle->get("scaleMode")),
                      rt::fromValue<platform::CapsStyle>(lineStyle->get("capsStyle")),
                      rt::fromValue<platform::JointStyle>(lineStyle->get("jointStyle")), miterLimit);
}

GxSpriteUtil::Style GxSpriteUtil::getDefaultLineStyle(Style lineStyle) {
  // The parameter is a copy of the reference, so a caller that passed null sees the new record
  // only through the return value.
  if (!lineStyle) lineStyle = rt::newRecord();
  defaulted(*lineStyle, "thickness", rt::Value(1));
  defaulted(*lineStyle, "color", rt::Value(GxColor::WHITE));
  return lineStyle;
}

GxSpriteUtil::Sprite GxSpriteUtil::fill(const Sprite& sprite, GxColor fillColor) {
  if (!hasPixels(sprite)) return sprite;
  rt::Ref<platform::BitmapData> pixels = sprite->get_pixels();
  // Overwrites the pixels, alpha included, instead of blending, which is why the whole packed
  // colour is passed and not its RGB part.
  pixels->fillRect(pixels->get_rect(), fillColor.toInt());
  // Compares references: when both name one bitmap, the fill has already reached framePixels.
  if (pixels != sprite->framePixels) sprite->dirty = true;
  return sprite;
}

// ---- Flicker and fades ---------------------------------------------------------------

rt::Ref<GxFlicker> GxSpriteUtil::flicker(const rt::Ref<GxObject>& object, double duration, double interval,
                                         bool endVisibility, bool forceRestart,
                                         rt::Ref<rt::Function> completionCallback,
                                         rt::Ref<rt::Function> progressCallback) {
  return GxFlicker::flicker(object, duration, interval, endVisibility, forceRestart, std::move(completionCallback),
                            std::move(progressCallback));
}

bool GxSpriteUtil::isFlickering(const rt::Ref<GxObject>& object) { return GxFlicker::isFlickering(object); }

rt::Ref<GxObject> GxSpriteUtil::stopFlickering(const rt::Ref<GxObject>& object) {
  GxFlicker::stopFlickering(object);
  return object;
}

GxSpriteUtil::Sprite GxSpriteUtil::fadeIn(const Sprite& sprite, double duration, bool resetAlpha,
                                          rt::Ref<rt::Function> onComplete) {
  // Must precede fadeTo, which takes the current alpha as the start: a sprite at 0.4 without
  // resetAlpha fades from 0.4 to 1.
  if (sprite && resetAlpha) sprite->set_alpha(0);
  fadeTo(sprite, 1, duration, std::move(onComplete));
  return sprite;
}

GxSpriteUtil::Sprite GxSpriteUtil::fadeOut(const Sprite& sprite, double duration, rt::Ref<rt::Function> onComplete) {
  fadeTo(sprite, 0, duration, std::move(onComplete));
  return sprite;
}

void GxSpriteUtil::fadeTo(const Sprite& sprite, double to, double duration, rt::Ref<rt::Function> onComplete) {
  if (!sprite) return;
  rt::Ref<rt::Record> options = rt::newRecord();
  options->set("onComplete", rt::Value(onComplete));
  // The step function runs after this call has returned, so it captures its own counted reference
  // and not the parameter, which may be gone by then. The sprite stays alive as long as the step
  // function does.
  Sprite target = sprite;
  auto step = rt::fn([target](rt::Args args) {
    alphaTween(target, args.size() > 0 ? args[0].asNumber() : 0);
    return rt::Value();
  });
  GxTween::num(sprite->alpha, to, duration, options, step);
}

void GxSpriteUtil::alphaTween(const Sprite& sprite, double value) { sprite->set_alpha(value); }

GX_DEFINE_CLASS(GxSpriteUtil, "gx.util.GxSpriteUtil") {
  using U = GxSpriteUtil;
  // A null value, used for parameters without a default and for those whose default is null.
  rt::Value no;
  const rt::Value white(GxColor::WHITE), clear(GxColor::TRANSPARENT);
  // Each default list has one entry per parameter, in order, and repeats the defaults declared in
  // the header, so the two must change together. alphaTween is registered although it is private
  // in C++.
  c.staticField("flashGfxSprite", &U::flashGfxSprite)
      .staticField("flashGfx", &U::flashGfx)
      .staticMethod("alphaMask", &U::alphaMask)
      .staticMethod("alphaMaskGxSprite", &U::alphaMaskGxSprite)
      .staticMethod("screenWrap", &U::screenWrap, {no, true, true, true, true})
      .staticMethod("bound", &U::bound, {no, 0.0, 0.0, 0.0, 0.0})
      .staticMethod("space", &U::space, {no, no, no, no, no, false, no})
      .staticMethod("drawLine", &U::drawLine)
      .staticMethod("drawCurve", &U::drawCurve, {no, no, no, no, no, no, no, clear, no, no})
      .staticMethod("drawRect", &U::drawRect, {no, no, no, no, no, white, no, no})
      .staticMethod("drawRoundRect", &U::drawRoundRect, {no, no, no, no, no, no, no, white, no, no})
      .staticMethod("drawCircle", &U::drawCircle, {no, -1.0, -1.0, -1.0, white, no, no})
      .staticMethod("drawEllipse", &U::drawEllipse, {no, no, no, no, no, white, no, no})
      .staticMethod("drawTriangle", &U::drawTriangle, {no, no, no, no, white, no, no})
      .staticMethod("drawPolygon", &U::drawPolygon, {no, no, white, no, no})
      .staticMethod("beginDraw", &U::beginDraw)
      .staticMethod("endDraw", &U::endDraw)
      .staticMethod("updateSpriteGraphic", &U::updateSpriteGraphic)
      .staticMethod("setLineStyle", &U::setLineStyle)
      .staticMethod("getDefaultLineStyle", &U::getDefaultLineStyle)
      .staticMethod("fill", &U::fill)
      .staticMethod("flicker", &U::flicker, {no, 1.0, 0.04, true, true, no, no})
      .staticMethod("isFlickering", &U::isFlickering)
      .staticMethod("stopFlickering", &U::stopFlickering)
      .staticMethod("fadeIn", &U::fadeIn, {no, 1.0, false, no})
      .staticMethod("fadeOut", &U::fadeOut, {no, 1.0, no})
      .staticMethod("alphaTween", &U::alphaTween);
}

}  // namespace gx
