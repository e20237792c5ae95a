/*
 * Draws a number as a partly filled bar. The empty picture is the sprite's own frame; the filled
 * one is a second frame, clipped to the current fill and drawn on top. set_value clamps the
 * number, runs the callbacks and has updateFilledBar work out the clip, so draw only has to render
 * it. The number is set directly or read from a named field of a parent on update. Generated
 * pictures are cached under a key made of size, colours and options, so that bars which look alike
 * share them.
 */
#include "engine/ui/GxBar.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxGradient.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {

// "0x" and the alpha, red, green and blue bytes as upper-case hex.
std::string hexColour(uint32_t colour) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", colour);
  return text;
}

}  // namespace

void GxBar::construct(double x0, double y0, GxBarFillDirection direction, int32_t width0, int32_t height0,
                      rt::Ref<rt::Object> parentRef, std::string variable, double min0, double max0,
                      bool showBorder) {
  _maxPercent = 100;
  numDivisions = 100;
  // Has to be false while setRange runs below, since the value then starts at min and a set flag
  // would kill the bar at once.
  killOnEmpty = false;
  fixedPosition = true;
  // Not a number until the first range, so setRange starts at min.
  value = std::nan("");
  GxSprite::construct(x0, y0);
  barWidth = width0;
  barHeight = height0;
  _filledBarPoint = rt::New<platform::Point>(0, 0);
  _filledBarRect = rt::New<platform::Rectangle>();
  _filledGxRect = GxRect::get(0, 0, 0, 0);
  if (parentRef) {
    parent = std::move(parentRef);
    parentVariable = std::move(variable);
  }
  set_fillDirection(direction);
  createColoredEmptyBar(DEFAULT_EMPTY, showBorder, WHITE);
  createColoredFilledBar(DEFAULT_FILLED, showBorder, WHITE);
  // Comes last: it divides by _maxPercent, reads the size and the fill direction, and reaches
  // updateFilledBar, which writes into the rectangles without a null check.
  setRange(min0, max0);
}

// ---- Pictures ------------------------------------------------------------------

template <class Make>
rt::Ref<GxGraphic> GxBar::cached(const std::string& key, Make make) {
  // make is called only when the key is unknown, so a key has to spell out everything that changes
  // the picture; otherwise a bar would get another bar's pixels.
  auto cache = BitmapFrontEnd::instance();
  if (cache->checkCache(key)) return cache->get(key);
  return cache->add(rt::Value(make()), false, key);
}

GxBar::Bitmap GxBar::solidBitmap(GxColor colour, bool showBorder, GxColor border) const {
  // With a border, the whole bitmap starts in the border colour and the fill covers all but a
  // one-pixel rim: a 100 by 10 bar gets a 98 by 8 inner area at (1, 1).
  const int32_t background = showBorder ? int32_t(border) : int32_t(colour);
  auto bitmap = rt::New<platform::BitmapData>(barWidth, barHeight, true, background);
  if (showBorder) {
    bitmap->fillRect(rt::New<platform::Rectangle>(1, 1, barWidth - 2, barHeight - 2), int32_t(colour));
  }
  return bitmap;
}

GxBar::Bitmap GxBar::gradientBitmap(const Colors& colours, int32_t chunkSize, int32_t rotation, bool showBorder,
                                    GxColor border) const {
  if (!showBorder) return GxGradient::createGradientBitmapData(barWidth, barHeight, colours, chunkSize, rotation);
  auto bitmap = rt::New<platform::BitmapData>(barWidth, barHeight, true, int32_t(border));
  return GxGradient::overlayGradientOnBitmapData(bitmap, barWidth - 2, barHeight - 2, colours, 1, 1, chunkSize,
                                                 rotation);
}

// Builds keys such as "filled: 100x10:0xFF00FF00" for a bar without a border. The border colour is
// added only when a border is drawn, as it does not affect the picture otherwise.
std::string GxBar::solidKey(const char* prefix, GxColor colour, bool showBorder, GxColor border) const {
  std::string key = prefix + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ":" +
                    hexColour(uint32_t(int32_t(colour)));
  if (showBorder) key += ",border: " + hexColour(uint32_t(int32_t(border)));
  return key;
}

// Holds no word for empty or filled: the bitmap depends on the size and these arguments alone, so
// both sides may share one cached gradient.
std::string GxBar::gradientKey(const Colors& colours, int32_t chunkSize, int32_t rotation, bool showBorder,
                               GxColor border) const {
  std::string key = "Gradient:" + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ",colors:[";
  for (int32_t c : colours) key += hexColour(uint32_t(c)) + ",";
  key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
  if (showBorder) key += ",border: " + hexColour(uint32_t(int32_t(border)));
  return key;
}

void GxBar::setEmptyGraphic(const rt::Ref<GxGraphic>& graphic) {
  if (graphic) set_frames(GxImageFrame::fromGraphic(graphic.get()));
}

void GxBar::setFilledGraphic(const rt::Ref<GxGraphic>& graphic) {
  if (graphic) set_frontFrames(GxImageFrame::fromGraphic(graphic.get()));
}

GxBar* GxBar::createFilledBar(GxColor empty, GxColor fill, bool showBorder, GxColor border) {
  createColoredEmptyBar(empty, showBorder, border);
  createColoredFilledBar(fill, showBorder, border);
  return this;
}

GxBar* GxBar::createColoredEmptyBar(GxColor empty, bool showBorder, GxColor border) {
  setEmptyGraphic(cached(solidKey("empty: ", empty, showBorder, border),
                         [&] { return solidBitmap(empty, showBorder, border); }));
  return this;
}

GxBar* GxBar::createColoredFilledBar(GxColor fill, bool showBorder, GxColor border) {
  setFilledGraphic(cached(solidKey("filled: ", fill, showBorder, border),
                          [&] { return solidBitmap(fill, showBorder, border); }));
  return this;
}

GxBar* GxBar::createGradientBar(const Colors& empty, const Colors& fill, int32_t chunkSize, int32_t rotation,
                                bool showBorder, GxColor border) {
  createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
  createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
  return this;
}

GxBar* GxBar::createGradientEmptyBar(const Colors& empty, int32_t chunkSize, int32_t rotation, bool showBorder,
                                     GxColor border) {
  setEmptyGraphic(cached(gradientKey(empty, chunkSize, rotation, showBorder, border),
                         [&] { return gradientBitmap(empty, chunkSize, rotation, showBorder, border); }));
  return this;
}

GxBar* GxBar::createGradientFilledBar(const Colors& fill, int32_t chunkSize, int32_t rotation, bool showBorder,
                                      GxColor border) {
  setFilledGraphic(cached(gradientKey(fill, chunkSize, rotation, showBorder, border),
                          [&] { return gradientBitmap(fill, chunkSize, rotation, showBorder, border); }));
  return this;
}

GxBar* GxBar::createImageBar(const rt::Value& empty, const rt::Value& fill, GxColor emptyBackground,
                             GxColor fillBackground) {
  createImageEmptyBar(empty, emptyBackground);
  createImageFilledBar(fill, fillBackground);
  return this;
}

GxBar* GxBar::createImageEmptyBar(const rt::Value& empty, GxColor background) {
  // With no picture given, the background colour makes a plain bar instead; beside a picture it is
  // not used.
  if (empty.isNull()) return createColoredEmptyBar(background);
  setEmptyGraphic(BitmapFrontEnd::instance()->add(empty));
  return this;
}

GxBar* GxBar::createImageFilledBar(const rt::Value& fill, GxColor background) {
  if (fill.isNull()) return createColoredFilledBar(background);
  setFilledGraphic(BitmapFrontEnd::instance()->add(fill));
  return this;
}

// ---- Range and parent -------------------------------------------------------------

void GxBar::setRange(double min0, double max0) {
  // Equal ends are refused too, because fraction divides by the range.
  if (min0 >= max0) throw rt::Error("GxBar: max cannot be less than or equal to min");
  range = max0 - min0;
  min = min0;
  max = max0;
  // pct is the amount of value per percent and pxPerPercent the pixels per percent: a range of 0
  // to 50 on a horizontal bar 200 pixels wide gives 0.5 and 2.
  pct = range / _maxPercent;
  pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
  // Both branches use set_value, so the callbacks can run and the clip is computed again even when
  // the number stays the same.
  if (std::isnan(value)) set_value(min);
  else set_value(std::max(min, std::min(value, max)));
}

void GxBar::setParent(rt::Ref<rt::Object> parentRef, std::string variable, bool track, int32_t offsetX,
                      int32_t offsetY) {
  parent = std::move(parentRef);
  parentVariable = std::move(variable);
  if (track) trackParent(offsetX, offsetY);
  updateValueFromParent();
}

void GxBar::trackParent(int32_t offsetX, int32_t offsetY) {
  fixedPosition = false;
  if (positionOffset) positionOffset->put();
  positionOffset = GxPoint::get(offsetX, offsetY);
  // Only the two numbers are copied, so a later change to the parent's scroll factor does not
  // reach the bar until trackParent runs again.
  rt::Ref<GxPoint> factor = rt::getProperty(rt::Value(parent), "scrollFactor").as<GxPoint>();
  if (factor && scrollFactor) scrollFactor->set(factor->x, factor->y);
}

void GxBar::stopTrackingParent(int32_t posX, int32_t posY) {
  // From here on update leaves the position alone; the stored offset stays but has no effect while
  // fixedPosition is true.
  fixedPosition = true;
  set_x(posX);
  set_y(posY);
}

void GxBar::setCallbacks(rt::Ref<rt::Function> onEmpty, rt::Ref<rt::Function> onFilled, bool kill0) {
  // A null callback leaves the one already set in place, so null does not remove it; the kill flag
  // is overwritten each time.
  if (onEmpty) emptyCallback = std::move(onEmpty);
  if (onFilled) filledCallback = std::move(onFilled);
  killOnEmpty = kill0;
}

void GxBar::updateValueFromParent() {
  rt::Value v = rt::getProperty(rt::Value(parent), parentVariable);
  // Anything that is not a number counts as 0, which set_value then clamps: with a range of 10 to
  // 20 the bar shows 10.
  set_value(v.isNumber() ? v.asNumber() : 0);
}

// ---- The picture ------------------------------------------------------------------

double GxBar::fraction() const {
  // A value of 30 in a range of 20 to 60 gives 0.25. A value that is still NaN counts as an empty
  // bar.
  double f = (value - min) / range;
  return std::isfinite(f) ? f : 0;
}

void GxBar::updateBar() {
  updateEmptyBar();
  updateFilledBar();
}

// The empty bar is the sprite's own frame in tile mode: nothing to compose.
void GxBar::updateEmptyBar() {}

void GxBar::updateFilledBar() {
  if (destroyed()) return;
  // Both sides return to full size, since the last call may have left one of them shortened.
  _filledBarRect->width = barWidth;
  _filledBarRect->height = barHeight;
  double f = fraction();
  double maxScale = _fillHorizontal ? barWidth : barHeight;
  double step = maxScale / numDivisions;
  // Cuts off a division that is not yet full: on 50 pixels with 10 divisions a step is 5, so a
  // fraction of 0.37 gives 18.5 / 5 = 3.7, cut to 3, and 15 pixels are filled.
  double snapped = double(rt::toInt32(maxScale * f / step));
  int32_t interval = rt::roundToInt(snapped * step);
  if (_fillHorizontal) _filledBarRect->width = interval;
  else _filledBarRect->height = interval;
  // The last front frame is kept here, and also below one whole percent further down; draw hides
  // it in both cases because get_percent gives 0.
  if (_maxPercent * f <= 0) return;
  placeFilledRect(maxScale, interval);
  if (!frontFrames) return;
  _filledGxRect->set(std::floor(_filledBarRect->x + 0.5), std::floor(_filledBarRect->y + 0.5),
                     std::floor(_filledBarRect->width + 0.5), std::floor(_filledBarRect->height + 0.5));
  if (rt::toInt32(_maxPercent * f) >= 1) {
    // Clips the full frame, not the last clip, so that the fill can grow again after it has
    // shrunk.
    rt::Ref<GxFrame> source = frontFrames->get_frame();
    if (source) _frontFrame = source->clipTo(_filledGxRect, _frontFrame);
  }
}

void GxBar::placeFilledRect(double maxScale, int32_t interval) {
  platform::Rectangle& r = *_filledBarRect;
  platform::Point& p = *_filledBarPoint;
  switch (fillDirection) {
    case GxBarFillDirection::LEFT_TO_RIGHT:
    case GxBarFillDirection::TOP_TO_BOTTOM: break;
    // A fill of 30 in a width of 100 moves to x = 70, so that it ends at the right edge.
    case GxBarFillDirection::RIGHT_TO_LEFT: r.x = p.x = barWidth - r.width; break;
    case GxBarFillDirection::BOTTOM_TO_TOP: r.y = p.y = barHeight - r.height; break;
    case GxBarFillDirection::HORIZONTAL_INSIDE_OUT:
      r.x = p.x = rt::toInt32(barWidth / 2.0 - r.width / 2);
      break;
    case GxBarFillDirection::HORIZONTAL_OUTSIDE_IN:
      r.width = rt::toInt32(maxScale - interval);
      p.x = rt::toInt32((barWidth - r.width) / 2);
      break;
    case GxBarFillDirection::VERTICAL_INSIDE_OUT:
      r.y = p.y = rt::toInt32(barHeight / 2.0 - r.height / 2);
      break;
    case GxBarFillDirection::VERTICAL_OUTSIDE_IN:
      r.height = rt::toInt32(maxScale - interval);
      p.y = rt::toInt32((barHeight - r.height) / 2);
      break;
  }
}

// ---- Properties -------------------------------------------------------------------

double GxBar::get_percent() const {
  // max is a plain field and can be lowered beneath the value without a clamp. Below that,
  // rounding down makes 99.9 percent read as 99.
  if (value > max) return _maxPercent;
  return std::floor(fraction() * _maxPercent);
}

double GxBar::set_percent(double p) {
  if (p >= 0 && p <= _maxPercent) set_value(p * pct);
  return p;
}

double GxBar::set_value(double x) {
  // Only the stored value is clamped; the caller gets the argument back, so setting 150 with a max
  // of 100 stores 100 and returns 150.
  value = x > max ? max : x < min ? min : x;
  // Hold the bar: a callback may destroy it, and that ends the update here.
  rt::Ref<GxBar> self(this);
  // Runs on each call that ends at min, not just on the one that first reaches it.
  if (value == min && emptyCallback) {
    // A local reference keeps the function alive if it replaces or clears emptyCallback while it
    // runs.
    rt::Ref<rt::Function> f = emptyCallback;
    f->call(rt::Args());
    if (destroyed()) return x;
  }
  if (value == max && filledCallback) {
    rt::Ref<rt::Function> f = filledCallback;
    f->call(rt::Args());
    if (destroyed()) return x;
  }
  if (value == min && killOnEmpty) kill();
  updateBar();
  return x;
}

int32_t GxBar::set_numDivisions(int32_t n) {
  // Zero and negative counts become 100, because updateFilledBar divides the bar's length by the
  // count.
  numDivisions = n > 0 ? n : 100;
  updateFilledBar();
  return n;
}

GxBarFillDirection GxBar::set_fillDirection(GxBarFillDirection d) {
  fillDirection = d;
  // Remembered for setRange and updateFilledBar, which use it to choose between barWidth and
  // barHeight.
  _fillHorizontal = isHorizontal(d);
  return d;
}

rt::Ref<GxImageFrame> GxBar::set_frontFrames(rt::Ref<GxImageFrame> f) {
  frontFrames = f;
  rt::Ref<GxFrame> source = f ? f->get_frame() : nullptr;
  _frontFrame = source ? source->copyTo(_frontFrame) : nullptr;
  return f;
}

rt::Ref<GxImageFrame> GxBar::get_backFrames() const {
  return rt::Ref<GxImageFrame>(dynamic_cast<GxImageFrame*>(frames.get()));
}

rt::Ref<GxImageFrame> GxBar::set_backFrames(rt::Ref<GxImageFrame> f) {
  set_frames(f);
  return f;
}

// ---- Sprite overrides -------------------------------------------------------------

void GxBar::update(double elapsed) {
  if (parent) {
    rt::Value v = rt::getProperty(rt::Value(parent), parentVariable);
    // An unchanged number is skipped, which spares the callbacks. A parent value outside the range
    // never equals the clamped one, so it is applied again on each update.
    if (!v.isNumber() || v.asNumber() != value) updateValueFromParent();
    // The callbacks behind updateValueFromParent may have destroyed the bar, hence the test here
    // and before the base update.
    if (!fixedPosition && positionOffset && !destroyed()) {
      rt::Value target(parent);
      set_x(rt::valueToFloat(rt::getProperty(target, "x")) + positionOffset->x);
      set_y(rt::valueToFloat(rt::getProperty(target, "y")) + positionOffset->y);
    }
  }
  if (destroyed()) return;
  GxSprite::update(elapsed);
}

void GxBar::draw() {
  GxSprite::draw();
  // The base call has already drawn the empty picture; the filled one has to follow it to lie on
  // top.
  if (alpha == 0 || get_percent() <= 0 || !_frontFrame || _frontFrame->type == GxFrameKind::EMPTY) return;
  rt::Ref<rt::Array> list = get_cameras();
  if (!list) return;
  std::vector<rt::Value> scratch;
  const std::vector<rt::Value>& items = list->walk(scratch);
  for (size_t i = 0; i < items.size(); ++i) {
    rt::Ref<GxCamera> camera(items[i].as<GxCamera>());
    if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera.get())) continue;
    drawFront(camera);
  }
}

// The front frame goes through the same steps as the sprite's own frame.
void GxBar::drawFront(const rt::Ref<GxCamera>& camera) {
  getScreenPosition(_point, camera)->subtract(offset->x, offset->y);
  _frontFrame->prepareMatrix(_matrix.get(), GxFrameTurn::NONE, checkFlipX(), checkFlipY());
  // The order matters: the origin moves to zero first, so that scaling and rotation turn about it,
  // and only then is the frame moved to its place on the screen.
  _matrix->translate(-origin->x, -origin->y);
  _matrix->scale(scale->x, scale->y);
  if (angle != 0) {
    updateTrig();
    _matrix->rotateWithTrig(_cosAngle, _sinAngle);
  }
  _point->add(origin->x, origin->y);
  // Rounds down after the origin is added, so that the final translation falls on whole pixels.
  if (isPixelPerfectRender(camera.get())) _point->floor();
  _matrix->translate(_point->x, _point->y);
  camera->drawPixels(_frontFrame, nullptr, *_matrix, colorTransform, blend, antialiasing, shader);
}

// Tile mode draws frames, never the sprite's pixels.
GxSprite::Bitmap GxBar::set_pixels(const Bitmap& pixels) { return pixels; }

void GxBar::destroy() {
  // The offset and the clip rectangle go back to their pools; the other members just drop their
  // references. With the callbacks cleared, the bar no longer keeps their functions alive.
  positionOffset = GxDestroyUtil::put(positionOffset);
  _frontFrame = nullptr;
  frontFrames = nullptr;
  _filledGxRect = GxDestroyUtil::put(_filledGxRect);
  _emptyBarRect = nullptr;
  _zeroOffset = nullptr;
  _emptyBar = nullptr;
  _filledBar = nullptr;
  _filledBarRect = nullptr;
  _filledBarPoint = nullptr;
  parent = nullptr;
  emptyCallback = nullptr;
  filledCallback = nullptr;
  GxSprite::destroy();
}

std::string GxBar::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("min", min), LabelValuePair::weak("max", max),
                                       LabelValuePair::weak("range", range), LabelValuePair::weak("%", pct),
                                       LabelValuePair::weak("px/%", pxPerPercent),
                                       LabelValuePair::weak("value", value)});
}

GX_DEFINE_CLASS(GxBar, "gx.ui.GxBar") {
  using B = GxBar;
  const rt::Value no;
  const rt::Value white(WHITE);
  // A setter given with a field is what a write by name uses, so a VarTween on "value" passes
  // through set_value with its clamp and callbacks. min and max have no setter and are stored as
  // they come.
  c.field("fixedPosition", &B::fixedPosition)
      .field("pxPerPercent", &B::pxPerPercent)
      .field("positionOffset", &B::positionOffset)
      .field("killOnEmpty", &B::killOnEmpty)
      .property("percent", &B::get_percent, &B::set_percent)
      .field("value", &B::value, &B::set_value)
      .field("min", &B::min)
      .field("max", &B::max)
      .field("range", &B::range)
      .field("pct", &B::pct)
      .field("numDivisions", &B::numDivisions, &B::set_numDivisions)
      .field("parent", &B::parent)
      .field("parentVariable", &B::parentVariable)
      .field("barWidth", &B::barWidth)
      .field("barHeight", &B::barHeight)
      .field("frontFrames", &B::frontFrames, &B::set_frontFrames)
      .property("backFrames", &B::get_backFrames, &B::set_backFrames)
      .field("fillDirection", &B::fillDirection, &B::set_fillDirection)
      .field("_fillHorizontal", &B::_fillHorizontal)
      .field("_frontFrame", &B::_frontFrame)
      .field("_filledGxRect", &B::_filledGxRect)
      .field("_emptyBar", &B::_emptyBar)
      .field("_emptyBarRect", &B::_emptyBarRect)
      .field("_filledBar", &B::_filledBar)
      .field("_zeroOffset", &B::_zeroOffset)
      .field("_filledBarRect", &B::_filledBarRect)
      .field("_filledBarPoint", &B::_filledBarPoint)
      .field("_maxPercent", &B::_maxPercent)
      .field("emptyCallback", &B::emptyCallback)
      .field("filledCallback", &B::filledCallback)
      .method("createFilledBar", &B::createFilledBar, {no, no, false, white})
      .method("createColoredEmptyBar", &B::createColoredEmptyBar, {no, false, white})
      .method("createColoredFilledBar", &B::createColoredFilledBar, {no, false, white})
      .method("createGradientBar", &B::createGradientBar, {no, no, 1, 180, false, white})
      .method("createGradientEmptyBar", &B::createGradientEmptyBar, {no, 1, 180, false, white})
      .method("createGradientFilledBar", &B::createGradientFilledBar, {no, 1, 180, false, white})
      .method("createImageBar", &B::createImageBar, {no, no, GxColor::BLACK, GxColor::PLATKIT})
      .method("createImageEmptyBar", &B::createImageEmptyBar, {no, GxColor::BLACK})
      .method("createImageFilledBar", &B::createImageFilledBar, {no, GxColor::PLATKIT})
      .method("setRange", &B::setRange)
      .method("setParent", &B::setParent, {no, no, false, 0, 0})
      .method("trackParent", &B::trackParent)
      .method("stopTrackingParent", &B::stopTrackingParent)
      .method("setCallbacks", &B::setCallbacks, {no, no, false})
      .method("updateValueFromParent", &B::updateValueFromParent)
      .method("updateBar", &B::updateBar)
      .method("updateEmptyBar", &B::updateEmptyBar)
      .method("updateFilledBar", &B::updateFilledBar)
      .method("get_percent", &B::get_percent)
      .method("set_percent", &B::set_percent)
      .method("set_value", &B::set_value)
      .method("set_numDivisions", &B::set_numDivisions)
      .method("set_fillDirection", &B::set_fillDirection)
      .method("get_frontFrames", &B::get_frontFrames)
      .method("set_frontFrames", &B::set_frontFrames)
      .method("get_backFrames", &B::get_backFrames)
      .method("set_backFrames", &B::set_backFrames)
      .constructor<double, double, GxBarFillDirection, int32_t, int32_t, rt::Ref<rt::Object>, std::string, double,
                   double, bool>({0, 0, rt::EnumTraits<GxBarFillDirection>::info().at(0), 100, 10, no, "", 0, 100,
                                  false});
}

}  // namespace gx
