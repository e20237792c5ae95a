/*
 * Rebuilds this sprite's own pixels from the target on each draw, then lets the base class show
 * them. draw copies the target's frame with copyTarget, clears the offset and runs applyEffects,
 * which passes the bitmap from effect to effect and sums their shifts into _effectOffset.
 * screenPosition adds that sum, so it holds the value of the latest draw that made a copy.
 */
#include "engine/addons/effects/GxEffectSprite.h"

#include "engine/render/GxCamera.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {

// An effect's active flag, read by name: null, false and a number equal to 0
// are false, anything else is true.
bool readsTrue(const rt::Value& v) {
  if (v.isNull()) return false;
  if (v.isBool()) return v.asBool();
  if (v.isNumber()) return v.asNumber() != 0;
  return true;
}

}  // namespace

void GxEffectSprite::construct(rt::Ref<GxSprite> t, rt::Ref<rt::Array> list) {
  updateTargetAnimation = true;
  effectsEnabled = true;
  GxSprite::construct(0, 0);
  target = std::move(t);
  // Without a list the sprite gets an empty array of its own, so effects can be added later.
  effects = list ? std::move(list) : rt::newArray();
  _effectOffset = GxPoint::get(0, 0);
}

GxSprite* GxEffectSprite::liveTarget() const {
  // A destroyed sprite has given back its animation controller.
  return target && target->animation ? target.get() : nullptr;
}

template <class F>
void GxEffectSprite::forEachActive(F&& f) const {
  if (!effects) return;
  rt::Ref<rt::Array> list = effects;  // an effect may replace the array
  std::vector<rt::Value> scratch;
  const std::vector<rt::Value>& items = list->walk(scratch);
  for (size_t i = 0; i < items.size(); ++i) {
    // Held by value so that the effect stays alive while f runs, even if f takes it out of the
    // array. Entries that are not an IGxEffect fail the cast and are skipped.
    const rt::Value item = items[i];
    auto* effect = dynamic_cast<IGxEffect*>(item.asObject());
    if (effect && readsTrue(rt::getProperty(item, "active"))) f(*effect, item);
  }
}

void GxEffectSprite::update(double elapsed) {
  // A target whose animation is also advanced elsewhere would play too fast; updateTargetAnimation
  // is the switch for that case.
  if (GxSprite* t = liveTarget(); t && updateTargetAnimation && t->numFrames > 1) t->updateAnimation(elapsed);
  if (effectsEnabled) forEachActive([elapsed](IGxEffect& e, const rt::Value&) { e.update(elapsed); });
  GxSprite::update(elapsed);
}

void GxEffectSprite::copyTarget(const Bitmap& source) {
  Bitmap own = get_pixels();
  if (own && !own->disposed() && own->get_width() == source->get_width() &&
      own->get_height() == source->get_height()) {
    // draw blends onto what is there, so without the clear the previous frame would show through
    // the transparent parts of the new one.
    own->fillRect(own->get_rect(), 0x00000000);
    own->draw(source);
    return;
  }
  // The graphic over the old bitmap is released by its use count when the
  // clone's graphic replaces it.
  GxDestroyUtil::dispose(own);
  set_pixels(source->clone());
}

void GxEffectSprite::applyEffects() {
  Bitmap pixels = get_pixels();
  if (!pixels) return;
  pixels->lock();
  forEachActive([this, &pixels](IGxEffect& e, const rt::Value& item) {
    Bitmap result = e.apply(pixels);
    // An effect that returns null leaves the pixels as they were for the next one, and its offset
    // is not counted.
    if (!result) return;
    pixels = set_pixels(result);
    // Offsets add up: (2, 0) and then (1, -3) shift the sprite by (3, -3).
    if (auto* shift = rt::getProperty(item, "offset").as<GxPoint>()) _effectOffset->add(shift->x, shift->y);
  });
  pixels->unlock();
  makePixelScratch();
  _flashRect->copyFrom(pixels->get_rect());
}

void GxEffectSprite::draw() {
  if (GxSprite* t = liveTarget()) {
    // A dirty target has not yet rendered its current frame, and framePixels would still hold the
    // old one.
    if (t->dirty) t->drawFrame();
    Bitmap source = t->framePixels;
    if (source && !source->disposed() && _effectOffset) {
      copyTarget(source);
      // Reset on each copy, otherwise the shifts would pile up from draw to draw. With effects
      // disabled it stays at zero.
      _effectOffset->set(0, 0);
      if (effectsEnabled) applyEffects();
    }
  }
  GxSprite::draw();
}

void GxEffectSprite::screenPosition(GxPoint& point, GxCamera& camera) {
  GxSprite::screenPosition(point, camera);
  if (_effectOffset) point.add(_effectOffset->x, _effectOffset->y);
}

void GxEffectSprite::destroy() {
  effects = GxDestroyUtil::destroyArray(effects);
  _effectOffset = GxDestroyUtil::put(_effectOffset);
  // The target is only let go, not destroyed, unlike the effects.
  target = nullptr;
  GxSprite::destroy();
}

GX_DEFINE_CLASS(GxEffectSprite, "gx.addons.effects.GxEffectSprite") {
  using T = GxEffectSprite;
  rt::Value no;
  c.field("effectsEnabled", &T::effectsEnabled)
      .field("target", &T::target)
      .field("updateTargetAnimation", &T::updateTargetAnimation)
      .field("effects", &T::effects)
      .field("_effectOffset", &T::_effectOffset)
      .method("update", &T::update)
      .method("draw", &T::draw)
      .method("getScreenPosition", &T::getScreenPosition, {no, no})
      .method("destroy", &T::destroy)
      .constructor<rt::Ref<GxSprite>, rt::Ref<rt::Array>>({no, no});
}

}  // namespace gx
