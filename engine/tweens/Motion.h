#pragma once
// The base of the tweens that move one object: the current point of the
// path, the object, which is kept immovable while the motion runs, and the
// hand-over of the point to the object. Each kind computes the point from
// `scale`; the object receives it through setPosition.
#include "engine/render/GxObject.h"
#include "engine/tweens/GxTween.h"

namespace gx {

class Motion : public GxTween {
  GX_CLASS(Motion, GxTween)
 public:

  double x = 0;
  double y = 0;
  rt::Ref<GxObject> _object;
  bool _wasObjectImmovable = false;

  void construct(rt::Ref<TweenOptions> options = nullptr, rt::Ref<GxTweenManager> manager = nullptr);

  // Takes the object over (immovable until onEnd). Without an object the
  // motion only computes its point.
  rt::Ref<Motion> setObject(rt::Ref<GxObject> object);
  // Hands the current point to the object; a NaN point (a NaN duration or
  // an easing curve giving NaN) is not handed over.
  void postUpdate();

  void update(double elapsed) override;
  void onEnd() override;
  void destroy() override;
  bool isTweenOf(const rt::Value& object, const rt::Value& field) override;

 protected:
  // The duration of the speed form: length / speed. A speed that is not
  // above 0, or a length that is not a number, gives 0: the motion stays
  // inactive, as a motion of length 0 does.
  static double durationFor(double durationOrSpeed, bool useDuration, double length);
};

}  // namespace gx
