#pragma once
// Moves a sprite's colour and alpha between two 32-bit ARGB colours,
// channel by channel (truncated toward zero, clamped to 0..255).
#include <cstdint>

#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTween.h"

namespace gx {

class ColorTween : public GxTween {
  GX_CLASS(ColorTween, GxTween)
 public:
  uint32_t color = 0;
  uint32_t startColor = 0;
  uint32_t endColor = 0;
  rt::Ref<GxSprite> sprite;

  rt::Ref<ColorTween> tween(double duration, uint32_t fromColor, uint32_t toColor, rt::Ref<GxSprite> sprite = nullptr);
  void update(double elapsed) override;
  void destroy() override;
  bool isTweenOf(const rt::Value& object, const rt::Value& field) override;

  // A colour given by name: the low 32 bits of the number, so both a signed
  // GxColor value and a positive 0xAARRGGBB number give the same colour.
  static uint32_t colorFromValue(const rt::Value& v);

  // By name the colours are signed 32-bit integers, as GxColor values are.
  int32_t get_color() const { return int32_t(color); }
  int32_t get_startColor() const { return int32_t(startColor); }
  int32_t get_endColor() const { return int32_t(endColor); }
  // Written by name: any colour value (see colorFromValue).
  int32_t set_color(const rt::Value& v) { return int32_t(color = colorFromValue(v)); }
  int32_t set_startColor(const rt::Value& v) { return int32_t(startColor = colorFromValue(v)); }
  int32_t set_endColor(const rt::Value& v) { return int32_t(endColor = colorFromValue(v)); }
};

}  // namespace gx
