#pragma once
// Holds the live tweens, advances them once per update step and finishes the
// ones that reached their end after the pass. Builds every tween through its
// factories. The global manager is a plugin, run after the timer manager,
// and empties itself at every state switch (preStateSwitch).
#include <functional>
#include <vector>

#include "engine/core/GxBasic.h"
#include "engine/tweens/GxTween.h"
#include "runtime/Record.h"

namespace gx {

class GxTweenManager : public GxBasic {
  GX_CLASS(GxTweenManager, GxBasic)
 public:
  void construct();

  template <class T>
  rt::Ref<T> add(rt::Ref<T> tween, bool start = false) {
    addTween(tween, start);
    return tween;
  }
  rt::Ref<VarTween> tween(const rt::Value& object, const rt::Value& values, double duration = 1,
                          rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<NumTween> num(double fromValue, double toValue, double duration = 1,
                        rt::Ref<TweenOptions> options = nullptr, rt::Ref<rt::Function> tweenFunction = nullptr);
  rt::Ref<AngleTween> angle(rt::Ref<GxSprite> sprite, double fromAngle, double toAngle, double duration = 1,
                            rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<ColorTween> color(rt::Ref<GxSprite> sprite = nullptr, double duration = 1, uint32_t fromColor = 0,
                            uint32_t toColor = 0, rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<LinearMotion> linearMotion(rt::Ref<GxObject> object, double fromX, double fromY, double toX, double toY,
                                     double durationOrSpeed = 1, bool useDuration = true,
                                     rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<QuadMotion> quadMotion(rt::Ref<GxObject> object, double fromX, double fromY, double controlX,
                                 double controlY, double toX, double toY, double durationOrSpeed = 1,
                                 bool useDuration = true, rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<CubicMotion> cubicMotion(rt::Ref<GxObject> object, double fromX, double fromY, double aX, double aY,
                                   double bX, double bY, double toX, double toY, double duration = 1,
                                   rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<CircularMotion> circularMotion(rt::Ref<GxObject> object, double centerX, double centerY, double radius,
                                         double angle, bool clockwise, double durationOrSpeed = 1,
                                         bool useDuration = true, rt::Ref<TweenOptions> options = nullptr);
  // The points are copied (entries that are no point are skipped).
  rt::Ref<LinearPath> linearPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points, double durationOrSpeed = 1,
                                 bool useDuration = true, rt::Ref<TweenOptions> options = nullptr);
  rt::Ref<QuadPath> quadPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points, double durationOrSpeed = 1,
                             bool useDuration = true, rt::Ref<TweenOptions> options = nullptr);
  void destroy() override;
  void update(double elapsed) override;
  rt::Ref<GxTween> remove(rt::Ref<GxTween> tween, bool destroy = true);
  void clear();
  void cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
  void completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
  void forEachTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths,
                       const rt::Ref<rt::Function>& function);
  void completeAll();
  void forEach(const rt::Ref<rt::Function>& function);

 private:
  void addTween(const rt::Ref<GxTween>& tween, bool start);
  void eachTweenOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths,
                   const std::function<void(const rt::Ref<GxTween>&)>& action);

  // In order of addition, except that a removal moves the last tween into
  // the gap.
  std::vector<rt::Ref<GxTween>> _tweens;
  std::vector<rt::Ref<GxTween>> finishedScratch_;  // empty between updates
};

}  // namespace gx
