/*
 * Bends a picture into a wave by copying it strip by strip into a larger working bitmap. update
 * only advances _time; apply does the drawing, asking amplitudeAt how strongly a strip moves and
 * how many rows or columns it spans, and shiftAt where it lands. The working bitmap is reused
 * between calls, so apply returns a clone of it. destroy clears _flashRect, which update and apply
 * test before doing any work.
 */
#include "engine/addons/effects/GxWaveEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/GxMath.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Numbers.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxWaveMode, "gx.addons.effects.GxWaveMode", "ALL", "START", "END")
GX_DEFINE_CONSTANT_ENUM(gx::GxWaveDirection, "gx.addons.effects.GxWaveDirection", "HORIZONTAL", "VERTICAL")

namespace gx {

namespace {
constexpr double kTwoPi = 2 * 3.141592653589793;
}  // namespace

void GxWaveEffect::construct(std::optional<GxWaveMode> m, int32_t s, double c, double sp, int32_t wl,
                             std::optional<GxWaveDirection> d, double interlace) {
  _flashRect = rt::New<platform::Rectangle>();
  _flashPoint = rt::New<platform::Point>();
  _time = 0;
  offset = GxPoint::get(0, 0);
  strength = s;
  active = true;
  mode = m.value_or(GxWaveMode::ALL);
  speed = sp;
  wavelength = wl;
  center = c;
  direction = d.value_or(GxWaveDirection::HORIZONTAL);
  // Goes through the setter so that the constructor argument is clamped as well.
  set_interlaceOffset(interlace);
}

double GxWaveEffect::set_interlaceOffset(double value) {
  interlaceOffset = std::clamp(value, 0.0, 1.0);
  return interlaceOffset;
}

void GxWaveEffect::update(double elapsed) {
  if (!_flashRect) return;  // destroyed
  _time += elapsed * speed;
}

void GxWaveEffect::prepareWorkingBitmap(int32_t w, int32_t h) {
  if (_pixels && _pixels->get_width() >= w && _pixels->get_height() >= h) {
    // The whole bitmap is cleared, since strips land in other places than last time and old pixels
    // would show beside them.
    _pixels->fillRect(_pixels->get_rect(), 0x00000000);
    return;
  }
  GxDestroyUtil::dispose(_pixels);
  _pixels = rt::New<platform::BitmapData>(w, h, true, 0x00000000);
}

// The amplitude falls off linearly towards the centre point, and the still part is covered by one
// large strip. With strength 10, center 0.5 and length 100, START gives 10 at row 0, 5 at row 25
// and 0 at row 50, then one strip of 49 rows from row 51. END gives one strip of 50 rows, then 0
// at row 50 and 5 at row 75.
double GxWaveEffect::amplitudeAt(int32_t p, int32_t length, int32_t& size) const {
  size = 1;
  switch (mode) {
    case GxWaveMode::ALL: return strength;
    case GxWaveMode::START: {
      const double end = center * length;
      if (p <= end) return strength * (1 - p / end);
      size = length - p;
      return 0;
    }
    case GxWaveMode::END: {
      if (p >= center * length) return strength * (1 - (1 - double(p) / length) / (1 - center));
      // At least 1, because apply advances by this size and would not end with 0.
      size = std::max(1, rt::toInt32(std::ceil(center * length)));
      return 0;
    }
  }
  return 0;
}

double GxWaveEffect::shiftAt(int32_t p, double amplitude) const {
  // Offsets of 0 and 1 are whole turns and change nothing. At 0.5, odd strips are half a turn out
  // and swing against the even ones.
  const double phase = interlaceOffset != 0 && interlaceOffset != 1 && (p & 1) ? kTwoPi * interlaceOffset : 0;
  // Adding strength moves the swing into the enlarged bitmap: amplitude 10 and strength 10 give
  // places from about 0 to 20, with 10 as the rest position.
  const double d = amplitude * GxMath::fastSin(double(p) / double(wavelength) + _time + phase) + strength;
  return std::isfinite(d) ? d : strength;
}

GxWaveEffect::Bitmap GxWaveEffect::apply(Bitmap source) {
  if (!source || !_flashRect) return source;
  const int32_t w = source->get_width(), h = source->get_height();
  const bool horizontal = direction == GxWaveDirection::HORIZONTAL;
  const int32_t hs = horizontal ? strength : 0, vs = horizontal ? 0 : strength;
  offset->set(-hs, -vs);
  // Room for a full swing to both sides: a 100 by 50 picture with horizontal strength 10 needs 120
  // by 50.
  prepareWorkingBitmap(w + 2 * hs, h + 2 * vs);
  const int32_t length = horizontal ? h : w;
  for (int32_t p = 0, size = 1; p < length; p += size) {
    // amplitudeAt also sets size, which the rectangle below and the loop's step rely on.
    const double d = shiftAt(p, amplitudeAt(p, length, size));
    if (horizontal) {
      _flashRect->setTo(0, p, w, size);
      _flashPoint->setTo(d, p);
    } else {
      _flashRect->setTo(p, 0, size, h);
      _flashPoint->setTo(p, d);
    }
    _pixels->copyPixels(source, _flashRect, _flashPoint, nullptr, nullptr, false);
  }
  // Disposed only after the last strip has been copied from it.
  GxDestroyUtil::dispose(source);
  return _pixels->clone();
}

void GxWaveEffect::destroy() {
  _flashPoint = nullptr;
  _flashRect = nullptr;
  offset = GxDestroyUtil::put(offset);
  _pixels = GxDestroyUtil::dispose(_pixels);
}

GX_DEFINE_CLASS(GxWaveEffect, "gx.addons.effects.GxWaveEffect") {
  using T = GxWaveEffect;
  rt::Value no;
  // Effect sprites read active and offset by name, so these two names must stay registered.
  c.implements<IGxEffect>()
      .field("active", &T::active)
      .field("offset", &T::offset)
      .field("mode", &T::mode)
      .field("speed", &T::speed)
      .field("center", &T::center)
      .field("direction", &T::direction)
      .field("wavelength", &T::wavelength)
      .field("strength", &T::strength)
      .field("interlaceOffset", &T::interlaceOffset, &T::set_interlaceOffset)
      .field("_time", &T::_time)
      .field("_flashPoint", &T::_flashPoint)
      .field("_flashRect", &T::_flashRect)
      .field("_pixels", &T::_pixels)
      .method("set_interlaceOffset", &T::set_interlaceOffset)
      .method("update", &T::update)
      .method("apply", &T::apply)
      .method("destroy", &T::destroy)
      .constructor<std::optional<GxWaveMode>, int32_t, double, double, int32_t, std::optional<GxWaveDirection>,
                   double>({no, 10, 0.5, 3, 5, no, 0});
}

}  // namespace gx
