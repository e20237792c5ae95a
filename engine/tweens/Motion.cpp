/*
 * Links a tween to the object it moves. setObject() saves the object's immovable flag and sets it,
 * update() lets the base advance and then hands x and y over, and onEnd() restores the flag.
 * Subclasses compute the point after the base update and call postUpdate() again when it must
 * arrive in the same step.
 */
#include "engine/tweens/Motion.h"

#include <cmath>

#include "engine/render/GxObject.h"
#include "engine/tweens/GxTweenManager.h"

namespace gx {

void Motion::construct(rt::Ref<TweenOptions> options, rt::Ref<GxTweenManager> manager) {
  x = 0;
  y = 0;
  GxTween::construct(std::move(options), std::move(manager));
}

rt::Ref<Motion> Motion::setObject(rt::Ref<GxObject> object) {
  _object = std::move(object);
  _wasObjectImmovable = _object && _object->immovable;
  if (_object) _object->set_immovable(true);
  return rt::Ref<Motion>(this);
}

void Motion::postUpdate() {
  if (!_object || std::isnan(x) || std::isnan(y)) return;
  // Holds the object through the call, as setPosition() may lead to destroy(), which clears
  // _object.
  rt::Ref<GxObject> keep = _object;
  keep->setPosition(x, y);
}

void Motion::update(double elapsed) {
  rt::Ref<Motion> self(this);
  GxTween::update(elapsed);
  postUpdate();
}

void Motion::onEnd() {
  // After destroy there is no object left to give the flag back to.
  if (_object) _object->set_immovable(_wasObjectImmovable);
  GxTween::onEnd();
}

void Motion::destroy() {
  GxTween::destroy();
  _object = nullptr;
}

bool Motion::isTweenOf(const rt::Value& object, const rt::Value& field) {
  // Compares identity, so an equal but different object does not match.
  if (!_object || object.asObject() != _object.get()) return false;
  if (field.isNull()) return true;
  if (!field.isString()) return false;
  const std::string& f = field.asString();
  return f == "x" || f == "y";
}

double Motion::durationFor(double durationOrSpeed, bool useDuration, double length) {
  if (useDuration) return durationOrSpeed;
  // Written as a negation so that a NaN speed gives 0 as well.
  if (!(durationOrSpeed > 0)) return 0;
  // A length of 100 at speed 50 gives 2; infinity over infinity is NaN and becomes 0.
  const double d = length / durationOrSpeed;
  return std::isnan(d) ? 0 : d;
}

GX_DEFINE_CLASS(Motion, "gx.tweens.motion.Motion") {
  c.field("x", &Motion::x)
      .field("y", &Motion::y)
      .field("_object", &Motion::_object)
      .field("_wasObjectImmovable", &Motion::_wasObjectImmovable)
      .method("setObject", &Motion::setObject)
      .method("postUpdate", &Motion::postUpdate)
      .method("update", &Motion::update)
      .method("onEnd", &Motion::onEnd)
      .method("destroy", &Motion::destroy)
      .method("isTweenOf", &Motion::isTweenOf)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
