#pragma once
// A sprite that shows another sprite's current frame after passing it
// through a chain of effects (IGxEffect): each draw copies the target's
// frame pixels, hands them to every active effect in turn and shows the
// result, shifted by the sum of the effects' offsets.
#include "engine/addons/effects/IGxEffect.h"
#include "engine/render/GxSprite.h"

namespace gx {

class GxEffectSprite : public GxSprite {
  GX_CLASS(GxEffectSprite, GxSprite)
 public:
  bool effectsEnabled = true;
  // Held by counted reference. While it is null or destroyed, updates leave
  // it alone and draws show the current pixels unchanged.
  rt::Ref<GxSprite> target;
  bool updateTargetAnimation = true;
  rt::Ref<rt::Array> effects;  // of IGxEffect, applied in order; the caller's array, not a copy

  void construct(rt::Ref<GxSprite> target = nullptr, rt::Ref<rt::Array> effects = nullptr);

  void update(double elapsed) override;
  void draw() override;
  // The object's screen position plus the effects' offset.
  void screenPosition(GxPoint& point, GxCamera& camera) override;
  // Destroys the effects with the sprite.
  void destroy() override;

 private:
  // The target while it can be read, else null.
  GxSprite* liveTarget() const;
  // This sprite's pixels become a copy of the target's frame.
  void copyTarget(const Bitmap& source);
  void applyEffects();
  // Calls f(effect, object) for every effect whose active reads true.
  template <class F>
  void forEachActive(F&& f) const;

  rt::Ref<GxPoint> _effectOffset;
};

}  // namespace gx
