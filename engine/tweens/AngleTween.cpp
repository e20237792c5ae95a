/*
 * Drives an angle linearly in the tween's scale and hands it to an optional sprite. tween stores
 * the start and the signed range, then starts the clock; update recomputes the angle from these
 * two, so no rounding error builds up over the frames. Without a sprite, angle can still be read.
 */
#include "engine/tweens/AngleTween.h"

#include <cmath>

#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/TweenValues.h"

namespace gx {

rt::Ref<AngleTween> AngleTween::tween(double fromAngle, double toAngle, double d, rt::Ref<GxSprite> s) {
  angle = fromAngle;
  _start = fromAngle;
  duration = d;
  _range = toAngle - fromAngle;
  sprite = std::move(s);
  if (sprite) sprite->set_angle(std::fmod(fromAngle, 360.0));
  start();
  return rt::Ref<AngleTween>(this);
}

void AngleTween::update(double elapsed) {
  rt::Ref<AngleTween> self(this);
  GxTween::update(elapsed);
  angle = _start + _range * scale;
  if (sprite) {
    rt::Ref<GxSprite> keep = sprite;
    // fmod keeps the sign: 450 becomes 90 and -450 becomes -90. The extra reference holds the
    // sprite while its setter runs, even if the field is cleared meanwhile.
    keep->set_angle(std::fmod(angle, 360.0));
  }
}

void AngleTween::destroy() {
  GxTween::destroy();
  sprite = nullptr;
}

bool AngleTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
  return isTweenOfField(sprite.get(), object, field, "angle");
}

GX_DEFINE_CLASS(AngleTween, "gx.tweens.misc.AngleTween") {
  c.field("angle", &AngleTween::angle)
      .field("sprite", &AngleTween::sprite)
      .field("_start", &AngleTween::_start)
      .field("_range", &AngleTween::_range)
      .method("tween", &AngleTween::tween)
      .method("update", &AngleTween::update)
      .method("destroy", &AngleTween::destroy)
      .method("isTweenOf", &AngleTween::isTweenOf)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
