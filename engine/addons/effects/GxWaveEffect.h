#pragma once
// A wave over a picture: every row (or column) is shifted sideways by a sine
// wave that runs along the picture and moves with time, over the whole
// length or only before or after a centre point, optionally with every other
// row out of phase. The result is larger than the input by twice the
// strength in the direction of the shift; offset moves it back.
#include <optional>

#include "engine/addons/effects/IGxEffect.h"
#include "engine/math/GxPoint.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Enum.h"

namespace gx {

// Which part of the picture is waved.
enum class GxWaveMode { ALL, START, END };
// Rows move sideways, or columns up and down.
enum class GxWaveDirection { HORIZONTAL, VERTICAL };

}  // namespace gx

GX_DECLARE_ENUM(gx::GxWaveMode)
GX_DECLARE_ENUM(gx::GxWaveDirection)

namespace gx {

class GxWaveEffect : public rt::Object, public IGxEffect {
  GX_CLASS(GxWaveEffect, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;

  bool active = true;
  rt::Ref<GxPoint> offset;  // (-horizontal strength, -vertical strength) after each apply
  GxWaveMode mode = GxWaveMode::ALL;
  double speed = 3;
  double center = 0.5;
  GxWaveDirection direction = GxWaveDirection::HORIZONTAL;
  int32_t wavelength = 5;
  int32_t strength = 10;

  void construct(std::optional<GxWaveMode> mode = std::nullopt, int32_t strength = 10, double center = 0.5,
                 double speed = 3, int32_t wavelength = 5, std::optional<GxWaveDirection> direction = std::nullopt,
                 double interlaceOffset = 0);

  // Clamped to 0..1.
  double set_interlaceOffset(double value);
  double get_interlaceOffset() const { return interlaceOffset; }

  void update(double elapsed) override;
  // Disposes its input and returns a new bitmap; a destroyed wave returns
  // its input untouched.
  Bitmap apply(Bitmap bitmap) override;
  void destroy() override;

 private:
  // The working bitmap, cleared, at least w x h; it never shrinks.
  void prepareWorkingBitmap(int32_t w, int32_t h);
  // The strip's amplitude at p of length L, and how many strips it covers.
  double amplitudeAt(int32_t p, int32_t length, int32_t& size) const;
  // The strip's destination: unshifted (strength) when the wave is undefined
  // there (wavelength 0, or a START wave whose waved part is empty).
  double shiftAt(int32_t p, double amplitude) const;

  double interlaceOffset = 0;
  double _time = 0;
  rt::Ref<platform::Point> _flashPoint;
  rt::Ref<platform::Rectangle> _flashRect;
  Bitmap _pixels;
};

}  // namespace gx
