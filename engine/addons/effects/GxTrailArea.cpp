/*
 * Keeps a bitmap in which moving sprites leave fading copies of themselves. draw counts calls and,
 * once delay is reached, runs repaint, which fades the bitmap, has paintMember add the group's
 * members and hands the bitmap to the sprite to show. The size setters share _areaPixels with it:
 * they replace the bitmap, and the replacement appears with the next repaint. construct has to
 * prepare the size and the working objects before the base runs, and destroy has to settle who
 * disposes the bitmap before the base lets go of it.
 */
#include "engine/addons/effects/GxTrailArea.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Numbers.h"

namespace gx {

void GxTrailArea::construct(std::optional<int32_t> x0, std::optional<int32_t> y0, std::optional<int32_t> w,
                            std::optional<int32_t> h, std::optional<double> alphaMult, std::optional<int32_t> delay0,
                            std::optional<bool> simple, std::optional<bool> smooth, Blend blend0) {
  delay = 2;
  simpleRender = false;
  blendMode = std::nullopt;
  redMultiplier = greenMultiplier = blueMultiplier = alphaMultiplier = 1;
  redOffset = greenOffset = blueOffset = alphaOffset = 0;
  _counter = 0;
  // The setters compare against these, so they need a value before the base calls them. From 1 by
  // 1, a request for 0 turns into the game's size, counts as a change and allocates the first
  // bitmap.
  _width = _height = 1;
  _fade = rt::New<platform::ColorTransform>();
  _copyRect = rt::New<platform::Rectangle>();
  _copyPoint = rt::New<platform::Point>();
  // The base sets the size to 0 through the setters below: from then on the
  // area is the game's size, with a bitmap to match.
  GxSprite::construct(x0.value_or(0), y0.value_or(0));
  group = rt::New<Group>(0);
  delay = delay0.value_or(2);
  simpleRender = simple.value_or(false);
  blendMode = blend0;
  set_antialiasing(smooth.value_or(false));
  alphaMultiplier = alphaMult.value_or(0.8);
  // With both sizes absent this asks for the game's size again, finds it unchanged and keeps the
  // bitmap made during the base's construct.
  setSize(w.value_or(0), h.value_or(0));
  set_pixels(_areaPixels);
}

GxTrailArea::Bitmap GxTrailArea::blank(double w, double h) {
  return rt::New<platform::BitmapData>(rt::toInt32(w), rt::toInt32(h), true, 0x00000000);
}

rt::Ref<GxSprite> GxTrailArea::add(rt::Ref<GxSprite> sprite) {
  return group ? group->add(std::move(sprite)) : sprite;
}

void GxTrailArea::resetTrail() {
  if (_areaPixels) _areaPixels->fillRect(_areaPixels->get_rect(), 0x00000000);
}

void GxTrailArea::setSize(double w, double h) {
  if (w <= 0) w = GxG::width;
  if (h <= 0) h = GxG::height;
  // An unchanged size keeps the bitmap and the trail in it; a real change below starts with an
  // empty one.
  if (w == _width && h == _height) return;
  _width = w;
  _height = h;
  _areaPixels = blank(w, h);
}

double GxTrailArea::set_width(double w) {
  if (w <= 0) w = GxG::width;
  // The comparison must come before _width is overwritten, or the bitmap would keep its old width.
  if (w != _width) _areaPixels = blank(w, _height);
  return _width = w;
}

double GxTrailArea::set_height(double h) {
  if (h <= 0) h = GxG::height;
  if (h != _height) _areaPixels = blank(_width, h);
  return _height = h;
}

void GxTrailArea::draw() {
  _counter = rt::wrapAdd(_counter, 1);
  // With delay 2 the counter goes 1, 2, so every second draw repaints. A delay of 1 or less
  // repaints on each draw.
  if (_counter >= delay) {
    _counter = 0;
    repaint();
  }
  GxSprite::draw();
}

void GxTrailArea::repaint() {
  if (!_areaPixels) return;  // destroyed
  _areaPixels->lock();
  platform::ColorTransform& f = *_fade;
  f.redMultiplier = redMultiplier, f.greenMultiplier = greenMultiplier, f.blueMultiplier = blueMultiplier;
  f.alphaMultiplier = alphaMultiplier;
  f.redOffset = redOffset, f.greenOffset = greenOffset, f.blueOffset = blueOffset, f.alphaOffset = alphaOffset;
  // Fading comes before painting, so members painted now keep full strength and only older copies
  // weaken. With alphaMultiplier 0.8 and no offsets, an opaque copy has alpha 0.8 after one
  // further repaint, 0.64 after two and about 0.51 after three.
  _areaPixels->colorTransform(_areaPixels->get_rect(), _fade);
  if (group && group->members) {
    // By index, re-reading the list: painting runs no member code, but the
    // list is the caller's.
    for (int32_t i = 0; group && i < group->length; ++i) {
      rt::Ref<GxSprite> member(group->memberAt(i));
      if (member && member->exists) paintMember(*member);
    }
  }
  _areaPixels->unlock();
  set_pixels(_areaPixels);
}

void GxTrailArea::paintMember(GxSprite& m) {
  // A destroyed member has given its points back.
  if (!m.offset || !m.scale || !m.origin) return;
  // Place of the frame inside the area: a member at x 50 with offset 4, in an area at x 10, lands
  // at 36.
  const double fx = m.x - x - m.offset->x, fy = m.y - y - m.offset->y;
  Bitmap pixels = m.updateFramePixels();
  if (!pixels) return;
  if (simpleRender) {
    _copyRect->setTo(0, 0, m.frameWidth, m.frameHeight);
    _copyPoint->setTo(fx, fy);
    // The last argument merges alpha, so transparent pixels of the frame leave the trail beneath
    // them intact. Scale, angle, colour transform and blend mode play no part on this path.
    _areaPixels->copyPixels(pixels, _copyRect, _copyPoint, nullptr, nullptr, true);
    return;
  }
  _matrix->identity();
  const bool scaled = m.scale->x != 1 || m.scale->y != 1;
  const bool rotated = m.angle != 0 && m.bakedRotationAngle <= 0;
  if (scaled || rotated) {
    // The origin is moved to 0, 0 first and back afterwards, so that scaling and turning pivot on
    // it. The place in the area is added last, or it would be scaled and turned too.
    _matrix->translate(-m.origin->x, -m.origin->y);
    if (scaled) _matrix->scale(m.scale->x, m.scale->y);
    if (rotated) _matrix->rotate(m.angle * M_PI / 180);
    _matrix->translate(m.origin->x, m.origin->y);
  }
  _matrix->translate(fx, fy);
  _areaPixels->draw(pixels, _matrix, m.colorTransform, blendMode.value_or(platform::BlendMode::NORMAL), nullptr,
                    antialiasing);
}

void GxTrailArea::destroy() {
  group = GxDestroyUtil::destroy(group);
  blendMode = std::nullopt;
  // Shown, the bitmap belongs to the graphics cache, which disposes it.
  if (get_pixels() != _areaPixels) GxDestroyUtil::dispose(_areaPixels);
  // Without a bitmap, repaint and resetTrail do nothing.
  _areaPixels = nullptr;
  GxSprite::destroy();
}

GX_DEFINE_CLASS(GxTrailArea, "gx.addons.effects.GxTrailArea") {
  using T = GxTrailArea;
  // Serves as the default of all nine constructor arguments, leaving the real defaults to
  // construct.
  const rt::Value no;
  c.field("delay", &T::delay)
      .field("simpleRender", &T::simpleRender)
      .field("blendMode", &T::blendMode)
      .field("group", &T::group)
      .field("redMultiplier", &T::redMultiplier)
      .field("greenMultiplier", &T::greenMultiplier)
      .field("blueMultiplier", &T::blueMultiplier)
      .field("alphaMultiplier", &T::alphaMultiplier)
      .field("redOffset", &T::redOffset)
      .field("greenOffset", &T::greenOffset)
      .field("blueOffset", &T::blueOffset)
      .field("alphaOffset", &T::alphaOffset)
      .field("_counter", &T::_counter)
      .field("_width", &T::_width)
      .field("_height", &T::_height)
      .field("_areaPixels", &T::_areaPixels)
      .method("add", &T::add)
      .method("resetTrail", &T::resetTrail)
      .constructor<std::optional<int32_t>, std::optional<int32_t>, std::optional<int32_t>, std::optional<int32_t>,
                   std::optional<double>, std::optional<int32_t>, std::optional<bool>, std::optional<bool>, Blend>(
          {no, no, no, no, no, no, no, no, no});
}

}  // namespace gx
