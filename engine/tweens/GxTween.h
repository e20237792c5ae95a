#pragma once
// The base of every tween: time over a duration with start and loop delays,
// the type bits, the easing curve, the three callbacks and chains of tweens
// run one after another. Each update turns the time spent into `scale`, the
// eased progress of the current run; subclasses write their target from it.
// The options record (TweenOptions) is the runtime's plain record.
#include <optional>
#include <vector>

#include "engine/tweens/EaseFunction.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace gx {

class GxTweenManager;
class VarTween;
class NumTween;
class AngleTween;
class ColorTween;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;
class GxObject;
class GxSprite;
using TweenOptions = rt::Record;

class GxTween : public rt::Object {
  GX_CLASS(GxTween, rt::Object)
 public:
  // Readable and writable by name; the tween logic uses the numbers.
  static int32_t PERSIST, LOOPING, PINGPONG, ONESHOT, BACKWARD;
  static rt::Ref<GxTweenManager> globalManager;

  rt::Ref<GxTweenManager> manager;
  bool active = false;
  double duration = 0;
  rt::Ref<rt::Function> ease;  // none: linear
  rt::Ref<rt::Function> onStart;
  rt::Ref<rt::Function> onUpdate;
  rt::Ref<rt::Function> onComplete;
  int32_t type = 0;
  bool finished = false;
  double scale = 0;
  bool backward = false;
  int32_t executions = 0;
  double startDelay = 0;
  double loopDelay = 0;

  void construct(rt::Ref<TweenOptions> options = nullptr, rt::Ref<GxTweenManager> manager = nullptr);

  virtual void destroy();
  virtual void update(double elapsed);
  virtual rt::Ref<GxTween> start();
  virtual void onEnd();
  virtual bool isTweenOf(const rt::Value& object, const rt::Value& field);

  void cancel();
  void cancelChain();
  void finish();
  void restart();
  rt::Ref<GxTween> then(rt::Ref<GxTween> tween);
  rt::Ref<GxTween> addChainedTween(rt::Ref<GxTween> tween);
  rt::Ref<GxTween> wait(double delay);
  rt::Ref<GxTween> setDelays(double startDelay = 0, double loopDelay = 0);

  bool set_active(bool value);
  int32_t set_type(int32_t value);
  double set_startDelay(double value);
  double set_loopDelay(double value);
  double get_percent() const;
  double set_percent(double value);

  static void initStatics();

  // The game's entry points: each passes its arguments unchanged to the
  // factory of the same name of the global manager (see GxTweenManager).
  static rt::Ref<VarTween> tween(const rt::Value& object, const rt::Value& values, double duration = 1,
                                 rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<NumTween> num(double fromValue, double toValue, double duration = 1,
                               rt::Ref<TweenOptions> options = nullptr,
                               rt::Ref<rt::Function> tweenFunction = nullptr);
  static rt::Ref<AngleTween> angle(rt::Ref<GxSprite> sprite, double fromAngle, double toAngle,
                                   double duration = 1, rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<ColorTween> color(rt::Ref<GxSprite> sprite = nullptr, double duration = 1,
                                   uint32_t fromColor = 0, uint32_t toColor = 0,
                                   rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<LinearMotion> linearMotion(rt::Ref<GxObject> object, double fromX, double fromY, double toX,
                                            double toY, double durationOrSpeed = 1, bool useDuration = true,
                                            rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<QuadMotion> quadMotion(rt::Ref<GxObject> object, double fromX, double fromY, double controlX,
                                        double controlY, double toX, double toY, double durationOrSpeed = 1,
                                        bool useDuration = true, rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<CubicMotion> cubicMotion(rt::Ref<GxObject> object, double fromX, double fromY, double aX,
                                          double aY, double bX, double bY, double toX, double toY,
                                          double duration = 1, rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<CircularMotion> circularMotion(rt::Ref<GxObject> object, double centerX, double centerY,
                                                double radius, double angle, bool clockwise,
                                                double durationOrSpeed = 1, bool useDuration = true,
                                                rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<LinearPath> linearPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points,
                                        double durationOrSpeed = 1, bool useDuration = true,
                                        rt::Ref<TweenOptions> options = nullptr);
  static rt::Ref<QuadPath> quadPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points,
                                    double durationOrSpeed = 1, bool useDuration = true,
                                    rt::Ref<TweenOptions> options = nullptr);
  static void cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
  static void completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);

 protected:
  // The delay of the current run.
  double delayInForce() const { return executions > 0 ? loopDelay : startDelay; }

  double _secondsSinceStart = 0;

 private:
  // The eased progress; a curve made by GxEase is called directly.
  double applyEase(double t);
  void resolveTweenOptions(rt::Ref<TweenOptions> options);
  void setVarsOnEnd();
  void processTweenChain();
  void doNextTween(const rt::Ref<GxTween>& tween);
  void setChain(const std::optional<std::vector<rt::Ref<GxTween>>>& list);
  void call(const rt::Ref<rt::Function>& callback);

  double _delayToUse = 0;
  bool _running = false;
  bool _waitingForRestart = false;
  std::optional<std::vector<rt::Ref<GxTween>>> _chainedTweens;
  rt::Ref<GxTween> _nextTweenInChain;
  EaseFn easeFn_ = nullptr;
  rt::Ref<rt::Function> easeCachedFor_;  // the `ease` easeFn_ was taken from
};

}  // namespace gx
