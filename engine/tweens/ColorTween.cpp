/*
 * Blends two packed colours channel by channel and passes the result to an optional sprite as
 * colour and alpha. tween only stores the end points and starts the clock, so the sprite is first
 * touched by update. Each update works from startColor and endColor, not from the previous colour,
 * so truncation does not add up.
 */
#include "engine/tweens/ColorTween.h"

#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/TweenValues.h"
#include "runtime/Numbers.h"

namespace gx {
namespace {

// One channel at the progress, truncated toward zero and clamped to 0..255.
// The clamp comes first, so no NaN or out-of-range double is ever cast.
uint32_t channel(uint32_t from, uint32_t to, int shift, double scale) {
  const double a = double((from >> shift) & 0xFF), b = double((to >> shift) & 0xFF);
  // From 0 to 255 at scale 0.5 this is 127.5, which ends as 127. A scale beyond 1 can overshoot:
  // 1.1 gives 280.5, held at 255.
  const double v = (b - a) * scale + a;
  if (v >= 255) return 255;
  if (!(v > 0)) return 0;  // NaN too
  return uint32_t(rt::toInt32(v));
}


}  // namespace

// Signed and unsigned forms meet here: -65536 and 4294901760 both give 0xFFFF0000.
uint32_t ColorTween::colorFromValue(const rt::Value& v) { return uint32_t(rt::toInt32(v.asNumber())); }

rt::Ref<ColorTween> ColorTween::tween(double d, uint32_t fromColor, uint32_t toColor, rt::Ref<GxSprite> s) {
  duration = d;
  startColor = color = fromColor;
  endColor = toColor;
  sprite = std::move(s);
  start();
  return rt::Ref<ColorTween>(this);
}

void ColorTween::update(double elapsed) {
  rt::Ref<ColorTween> self(this);
  GxTween::update(elapsed);
  const uint32_t a = channel(startColor, endColor, 24, scale);
  const uint32_t r = channel(startColor, endColor, 16, scale);
  const uint32_t g = channel(startColor, endColor, 8, scale);
  const uint32_t b = channel(startColor, endColor, 0, scale);
  color = a << 24 | r << 16 | g << 8 | b;
  if (sprite) {
    // Holds the sprite across both setters, even if the first one leads to the field being
    // cleared.
    rt::Ref<GxSprite> keep = sprite;
    keep->set_color(GxColor(int32_t(color)));
    // The alpha byte is also given as a fraction: 127 becomes about 0.498.
    keep->set_alpha(double(a) / 255);
  }
}

void ColorTween::destroy() {
  GxTween::destroy();
  sprite = nullptr;
}

bool ColorTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
  return isTweenOfField(sprite.get(), object, field, "color");
}

GX_DEFINE_CLASS(ColorTween, "gx.tweens.misc.ColorTween") {
  // Stored fields whose by-name form is the signed colour value.
  c.viewField("color", &ColorTween::get_color, &ColorTween::set_color)
      .viewField("startColor", &ColorTween::get_startColor, &ColorTween::set_startColor)
      .viewField("endColor", &ColorTween::get_endColor, &ColorTween::set_endColor)
      .field("sprite", &ColorTween::sprite)
      .methodFn("tween", [](ColorTween& t, rt::Args a) {
        // Unpacks the arguments by hand so that both colours go through colorFromValue.
        return rt::toValue(t.tween(rt::arg(a, 0).asNumber(), colorFromValue(rt::arg(a, 1)), colorFromValue(rt::arg(a, 2)),
                                   rt::Ref<GxSprite>(rt::arg(a, 3).as<GxSprite>())));
      })
      .method("update", &ColorTween::update)
      .method("destroy", &ColorTween::destroy)
      .method("isTweenOf", &ColorTween::isTweenOf)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
