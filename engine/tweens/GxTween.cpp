/*
 * Runs the clock of a tween and decides what happens when a run ends. update() adds the elapsed
 * time, turns it into scale and marks the tween finished; finish() then counts the run, calls
 * onComplete and either ends the tween, starting the next one of its chain, or restarts it. A
 * chain is a list that travels: the tween that ends starts the first entry and passes the rest on
 * to it. Callbacks can change or drop the tween while it is working, so local references keep it,
 * its manager and the called function alive. The static factories forward to the global manager.
 */
#include "engine/tweens/GxTween.h"

#include <algorithm>
#include <cmath>

#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"
#include "engine/tweens/AngleTween.h"
#include "engine/tweens/CircularMotion.h"
#include "engine/tweens/ColorTween.h"
#include "engine/tweens/CubicMotion.h"
#include "engine/tweens/LinearMotion.h"
#include "engine/tweens/LinearPath.h"
#include "engine/tweens/QuadMotion.h"
#include "engine/tweens/QuadPath.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace gx {

int32_t GxTween::PERSIST = 1;
int32_t GxTween::LOOPING = 2;
int32_t GxTween::PINGPONG = 4;
int32_t GxTween::ONESHOT = 8;
int32_t GxTween::BACKWARD = 16;
rt::Ref<GxTweenManager> GxTween::globalManager;

namespace {
// Bits, so that the backward flag can be joined to another type: 2 | 16 = 18 loops with scale
// running from 1 to 0.
constexpr int32_t kPersist = 1, kLooping = 2, kPingPong = 4, kOneShot = 8, kBackward = 16;
}

// Leaves globalManager as it is; only the type constants are reset.
void GxTween::initStatics() {
  PERSIST = kPersist;
  LOOPING = kLooping;
  PINGPONG = kPingPong;
  ONESHOT = kOneShot;
  BACKWARD = kBackward;
}

// The manager passed in wins over the global one. Both may be null, which is why later uses of the
// field test it first.
void GxTween::construct(rt::Ref<TweenOptions> options, rt::Ref<GxTweenManager> m) {
  resolveTweenOptions(std::move(options));
  manager = m ? m : globalManager;
}

void GxTween::resolveTweenOptions(rt::Ref<TweenOptions> options) {
  if (!options) {
    options = rt::newRecord();
    options->set("type", rt::Value(kOneShot));
  } else if (options->get("type").isNull()) {
    // The caller's own record receives the default: its owner may rely on it.
    options->set("type", rt::Value(kOneShot));
  }
  // A type that is not a number falls back to one-shot. set_type also settles the direction, so it
  // is used here instead of a plain assignment.
  const rt::Value t = options->get("type");
  set_type(t.isNumber() ? rt::toInt32(t.asNumber()) : kOneShot);
  onStart = rt::Ref<rt::Function>(options->get("onStart").as<rt::Function>());
  onUpdate = rt::Ref<rt::Function>(options->get("onUpdate").as<rt::Function>());
  onComplete = rt::Ref<rt::Function>(options->get("onComplete").as<rt::Function>());
  ease = rt::Ref<rt::Function>(options->get("ease").as<rt::Function>());
  // No run has completed yet, so this also sets the delay in force to the start delay.
  setDelays(options->get("startDelay").asNumber(), options->get("loopDelay").asNumber());
}

double GxTween::applyEase(double t) {
  // `ease` may be written at any time (by name or in C++): the direct curve
  // follows the function it was taken from. The cache holds that function,
  // so its address cannot be reused by another while compared.
  if (easeCachedFor_ != ease) {
    // A null ease ends up here too when it replaces a cached one: the cast gives null, easeFn_ is
    // cleared and progress passes through unchanged.
    auto* curve = dynamic_cast<EaseFunction*>(ease.get());
    easeFn_ = curve ? curve->fn() : nullptr;
    easeCachedFor_ = ease;
  }
  if (easeFn_) return easeFn_(t);
  if (!ease) return t;
  // The called function may assign a new ease to this tween; the local reference keeps the running
  // one alive until it returns.
  rt::Ref<rt::Function> keep = ease;
  return rt::call(rt::Value(keep), {rt::Value(t)}).asNumber();
}

void GxTween::call(const rt::Ref<rt::Function>& callback) {
  if (!callback) return;
  rt::Ref<rt::Function> keep = callback;  // the callback may clear its own field
  rt::call(rt::Value(keep), {rt::Value(rt::Ref<GxTween>(this))});
}

// Begins a run from time zero. The count of executions is not reset, so a tween that has completed
// before waits for loopDelay, not startDelay, even when it is started by hand.
rt::Ref<GxTween> GxTween::start() {
  _waitingForRestart = false;
  _secondsSinceStart = 0;
  _delayToUse = executions > 0 ? loopDelay : startDelay;
  // A tween without duration never becomes active here, which keeps update() from dividing by
  // zero.
  if (duration == 0) {
    active = false;
    return rt::Ref<GxTween>(this);
  }
  active = true;
  _running = false;
  finished = false;
  return rt::Ref<GxTween>(this);
}

// With startDelay 1, duration 2 and a clock of 2, scale becomes (2 - 1) / 2 = 0.5 before easing.
// During the delay nothing is written and no callback runs.
void GxTween::update(double elapsed) {
  _secondsSinceStart += elapsed;
  const double delay = delayInForce();
  if (_secondsSinceStart < delay) return;
  scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
  if (ease) scale = applyEase(scale);
  // Reversed after easing, so a backward run retraces the same curve from its end.
  if (backward) scale = 1 - scale;
  // The comparison is strict: an update that lands exactly on the delay calls onUpdate but not yet
  // onStart. _running keeps onStart to one call per run.
  if (_secondsSinceStart > delay && !_running) {
    _running = true;
    call(onStart);
  }
  if (_secondsSinceStart >= delay + duration) {
    // Replaces the eased value, because progress may be past 1 here and some curves miss 1 at
    // their end. The last update of a run sets finished and does not call onUpdate.
    scale = backward ? 0 : 1;
    finished = true;
  } else {
    call(onUpdate);
  }
}

// Completes one run. The count goes up before onComplete, so the callback already sees the new
// number and loopDelay is in force from then on.
void GxTween::finish() {
  // Keeps the tween alive if onComplete or the manager drops the last other reference to it.
  rt::Ref<GxTween> self(this);
  ++executions;
  call(onComplete);
  // The direction bit does not matter for how a run ends: 17 is handled as persist and 18 as
  // looping.
  const int32_t t = type & ~kBackward;
  if (t == kPersist || t == kOneShot) {
    // Runs before the removal below, while manager is still set, because the next tween of the
    // chain is added to that manager. A persistent tween ends as well but is not removed.
    onEnd();
    _secondsSinceStart = startDelay + duration;
    if (t == kOneShot && manager) {
      rt::Ref<GxTweenManager> m = manager;
      m->remove(self);
    }
    return;
  }
  if (t == kLooping || t == kPingPong) {
    // Carries the overshoot into the next run's first scale. With duration 1, delay 0.5 and a
    // clock of 1.7 this gives (1.2 mod 1) + 0.5 = 0.7, and scale becomes 0.2. For an active tween,
    // restart() below sets the clock back to zero, so the remainder lives on in scale alone.
    _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
    scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
    if (ease && scale > 0 && scale < 1) scale = applyEase(scale);
    if (t == kPingPong) {
      // Flips the field and leaves type alone; writing type again would reset the direction from
      // its bit.
      backward = !backward;
      if (backward) scale = 1 - scale;
    }
    // If onComplete made the tween inactive, this just records the request, and set_active(true)
    // starts the run later.
    restart();
  }
  // Combined types (3, 12, ...) stay active and finished: they complete
  // again on their next update.
}

// The tween is made inactive before its successor starts. Subclasses can override this step, and
// both finish() and cancel() go through it.
void GxTween::onEnd() {
  setVarsOnEnd();
  processTweenChain();
}

void GxTween::setVarsOnEnd() {
  set_active(false);
  _running = false;
  finished = true;
}

// Ends the tween without calling onComplete or counting a run. The chain goes on: onEnd() starts
// the next tween. Use cancelChain() to stop that one too.
void GxTween::cancel() {
  rt::Ref<GxTween> self(this);
  onEnd();
  if (manager) {
    rt::Ref<GxTweenManager> m = manager;
    m->remove(self);
  }
}

// Follows _nextTweenInChain first, so a successor that has already been started is cancelled with
// its own followers.
void GxTween::cancelChain() {
  rt::Ref<GxTween> self(this);
  if (_nextTweenInChain) {
    rt::Ref<GxTween> next = _nextTweenInChain;
    next->cancelChain();
  }
  // Must come before cancel(), whose onEnd() would otherwise start the next entry of the list.
  _chainedTweens.reset();
  cancel();
}

void GxTween::restart() {
  if (active) start();
  else _waitingForRestart = true;
}

rt::Ref<GxTween> GxTween::then(rt::Ref<GxTween> tween) { return addChainedTween(std::move(tween)); }

rt::Ref<GxTween> GxTween::addChainedTween(rt::Ref<GxTween> tween) {
  if (tween) {
    // The new entry may already be running in a manager. It is stopped and taken out so that it
    // waits for its turn; start() clears finished again when the turn comes.
    tween->setVarsOnEnd();
    if (tween->manager) {
      rt::Ref<GxTweenManager> m = tween->manager;
      m->remove(tween, false);
    }
    if (!_chainedTweens) _chainedTweens.emplace();
    _chainedTweens->push_back(std::move(tween));
  }
  return rt::Ref<GxTween>(this);
}

rt::Ref<GxTween> GxTween::wait(double delay) {
  // Without a global manager (tests, early start-up) the pause lives in
  // this tween's manager.
  rt::Ref<GxTweenManager> m = globalManager ? globalManager : manager;
  // The pause is a number tween from 0 to 0 whose duration is the delay. Since then() returns this
  // tween, a.wait(2) followed by then(b) puts the pause and b on the list of a, in that order.
  if (m) then(m->num(0, 0, delay, nullptr, nullptr));
  return rt::Ref<GxTween>(this);
}

// With [B, C, D] on A, B is taken off and started, receives [C, D], and A is left without a list.
// When B ends it does the same with C.
void GxTween::processTweenChain() {
  if (!_chainedTweens || _chainedTweens->empty()) return;
  rt::Ref<GxTween> first = _chainedTweens->front();
  _chainedTweens->erase(_chainedTweens->begin());
  _nextTweenInChain = first;
  doNextTween(first);
  _chainedTweens.reset();
}

// An entry that is already active is not started or added again, but it still receives the rest of
// the chain. Without a manager it is started and not registered.
void GxTween::doNextTween(const rt::Ref<GxTween>& tween) {
  if (!tween->active) {
    tween->start();
    if (manager) manager->add(tween, false);
  }
  tween->setChain(_chainedTweens);
}

// Entries the tween already had come first: [X] joined with [C, D] gives [X, C, D]. An empty list
// is accepted, since processTweenChain() checks for it.
void GxTween::setChain(const std::optional<std::vector<rt::Ref<GxTween>>>& list) {
  if (!list) return;
  if (!_chainedTweens) {
    _chainedTweens = *list;
    return;
  }
  std::vector<rt::Ref<GxTween>> joined = *_chainedTweens;
  joined.insert(joined.end(), list->begin(), list->end());
  _chainedTweens = std::move(joined);
}

rt::Ref<GxTween> GxTween::setDelays(double start, double loop) {
  set_startDelay(start);
  set_loopDelay(loop);
  return rt::Ref<GxTween>(this);
}

// Drops every reference the base holds, so callbacks and chained tweens are not kept alive through
// it. The cached curve has to go as well, because the cache holds its own reference to the
// function. finish() and cancel() test manager again after their callbacks, as one of them may
// have called this.
void GxTween::destroy() {
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  ease = nullptr;
  easeFn_ = nullptr;
  easeCachedFor_ = nullptr;
  manager = nullptr;
  _chainedTweens.reset();
  _nextTweenInChain = nullptr;
}

// The base has no target, so it matches nothing; subclasses with a target override it.
bool GxTween::isTweenOf(const rt::Value&, const rt::Value&) { return false; }

// Carries out a restart requested while the tween was inactive. C++ code that assigns the field
// directly skips this.
bool GxTween::set_active(bool value) {
  active = value;
  if (_waitingForRestart && value) start();
  return value;
}

// Turns two incomplete values into usable ones: 0 becomes one-shot, and a lone 16 becomes 17, a
// persistent backward tween.
int32_t GxTween::set_type(int32_t value) {
  if (value == 0) value = kOneShot;
  else if (value == kBackward) value = kPersist | kBackward;
  type = value;
  backward = (value & kBackward) != 0;
  return value;
}

// The sign is dropped, so -0.5 means 0.5. The delay in force changes just while no run has
// completed; later runs use loopDelay.
double GxTween::set_startDelay(double value) {
  const double d = std::fabs(value);
  if (executions == 0) _delayToUse = d;
  startDelay = d;
  return d;
}

// Before the first completed run the value is merely stored. Afterwards the clock and the delay in
// force change too, and loopDelay is assigned last because the calculation needs its old value.
double GxTween::set_loopDelay(double value) {
  const double d = std::fabs(value);
  if (executions > 0) {
    _secondsSinceStart = (std::max(_secondsSinceStart - _delayToUse, 0.0) / duration) * duration +
                         std::max(d - loopDelay, 0.0);
    _delayToUse = d;
  }
  loopDelay = d;
  return d;
}

// Progress without easing or direction, held at 0 during the delay but not capped at 1.
double GxTween::get_percent() const { return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration; }

// Moves the clock and returns its new value, not the percentage: 0.25 with duration 4 and delay 1
// gives 2. scale follows on the next update.
double GxTween::set_percent(double value) {
  _secondsSinceStart = duration * value + _delayToUse;
  return _secondsSinceStart;
}

namespace {

// The statics run before any state exists only by mistake (a module's own
// set-up); they raise instead of reaching through a null manager.
GxTweenManager& global() {
  if (!GxTween::globalManager) throw rt::Error("There is no global tween manager.");
  return *GxTween::globalManager;
}

}  // namespace

rt::Ref<VarTween> GxTween::tween(const rt::Value& object, const rt::Value& values, double duration,
                                 rt::Ref<TweenOptions> options) {
  // global() throws when no manager is set, so this and the factories below never return a tween
  // in that case.
  return global().tween(object, values, duration, std::move(options));
}

rt::Ref<NumTween> GxTween::num(double fromValue, double toValue, double duration, rt::Ref<TweenOptions> options,
                               rt::Ref<rt::Function> tweenFunction) {
  return global().num(fromValue, toValue, duration, std::move(options), std::move(tweenFunction));
}

rt::Ref<AngleTween> GxTween::angle(rt::Ref<GxSprite> sprite, double fromAngle, double toAngle, double duration,
                                   rt::Ref<TweenOptions> options) {
  return global().angle(std::move(sprite), fromAngle, toAngle, duration, std::move(options));
}

rt::Ref<ColorTween> GxTween::color(rt::Ref<GxSprite> sprite, double duration, uint32_t fromColor, uint32_t toColor,
                                   rt::Ref<TweenOptions> options) {
  return global().color(std::move(sprite), duration, fromColor, toColor, std::move(options));
}

rt::Ref<LinearMotion> GxTween::linearMotion(rt::Ref<GxObject> object, double fromX, double fromY, double toX,
                                            double toY, double durationOrSpeed, bool useDuration,
                                            rt::Ref<TweenOptions> options) {
  return global().linearMotion(std::move(object), fromX, fromY, toX, toY, durationOrSpeed, useDuration,
                               std::move(options));
}

rt::Ref<QuadMotion> GxTween::quadMotion(rt::Ref<GxObject> object, double fromX, double fromY, double controlX,
                                        double controlY, double toX, double toY, double durationOrSpeed,
                                        bool useDuration, rt::Ref<TweenOptions> options) {
  return global().quadMotion(std::move(object), fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed,
                             useDuration, std::move(options));
}

rt::Ref<CubicMotion> GxTween::cubicMotion(rt::Ref<GxObject> object, double fromX, double fromY, double aX, double aY,
                                          double bX, double bY, double toX, double toY, double duration,
                                          rt::Ref<TweenOptions> options) {
  return global().cubicMotion(std::move(object), fromX, fromY, aX, aY, bX, bY, toX, toY, duration,
                              std::move(options));
}

rt::Ref<CircularMotion> GxTween::circularMotion(rt::Ref<GxObject> object, double centerX, double centerY,
                                                double radius, double angle, bool clockwise, double durationOrSpeed,
                                                bool useDuration, rt::Ref<TweenOptions> options) {
  return global().circularMotion(std::move(object), centerX, centerY, radius, angle, clockwise, durationOrSpeed,
                                 useDuration, std::move(options));
}

rt::Ref<LinearPath> GxTween::linearPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points, double durationOrSpeed,
                                        bool useDuration, rt::Ref<TweenOptions> options) {
  return global().linearPath(std::move(object), std::move(points), durationOrSpeed, useDuration, std::move(options));
}

rt::Ref<QuadPath> GxTween::quadPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points, double durationOrSpeed,
                                    bool useDuration, rt::Ref<TweenOptions> options) {
  return global().quadPath(std::move(object), std::move(points), durationOrSpeed, useDuration, std::move(options));
}

void GxTween::cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
  global().cancelTweensOf(object, fieldPaths);
}

void GxTween::completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
  global().completeTweensOf(object, fieldPaths);
}

GX_DEFINE_CLASS(GxTween, "gx.tweens.GxTween") {
  // active, type and the two delays are registered with setters because writing them has side
  // effects. ease needs none: applyEase() notices a new function by itself.
  c.field("manager", &GxTween::manager)
      .field("active", &GxTween::active, &GxTween::set_active)
      .field("duration", &GxTween::duration)
      .field("ease", &GxTween::ease)
      .field("onStart", &GxTween::onStart)
      .field("onUpdate", &GxTween::onUpdate)
      .field("onComplete", &GxTween::onComplete)
      .field("type", &GxTween::type, &GxTween::set_type)
      .field("finished", &GxTween::finished)
      .field("scale", &GxTween::scale)
      .field("backward", &GxTween::backward)
      .field("executions", &GxTween::executions)
      .field("startDelay", &GxTween::startDelay, &GxTween::set_startDelay)
      .field("loopDelay", &GxTween::loopDelay, &GxTween::set_loopDelay)
      .field("_secondsSinceStart", &GxTween::_secondsSinceStart)
      .field("_delayToUse", &GxTween::_delayToUse)
      .field("_running", &GxTween::_running)
      .field("_waitingForRestart", &GxTween::_waitingForRestart)
      .field("_chainedTweens", &GxTween::_chainedTweens)
      .field("_nextTweenInChain", &GxTween::_nextTweenInChain)
      .property("percent", &GxTween::get_percent, &GxTween::set_percent)
      .method("destroy", &GxTween::destroy)
      .method("update", &GxTween::update)
      .method("start", &GxTween::start)
      .method("onEnd", &GxTween::onEnd)
      .method("isTweenOf", &GxTween::isTweenOf)
      .method("cancel", &GxTween::cancel)
      .method("cancelChain", &GxTween::cancelChain)
      .method("finish", &GxTween::finish)
      .method("restart", &GxTween::restart)
      .method("then", &GxTween::then)
      .method("addChainedTween", &GxTween::addChainedTween)
      .method("wait", &GxTween::wait)
      .method("setDelays", &GxTween::setDelays, {0.0, 0.0})
      .method("set_active", &GxTween::set_active)
      .method("set_type", &GxTween::set_type)
      .method("set_startDelay", &GxTween::set_startDelay)
      .method("set_loopDelay", &GxTween::set_loopDelay)
      .method("get_percent", &GxTween::get_percent)
      .method("set_percent", &GxTween::set_percent)
      .staticField("PERSIST", &GxTween::PERSIST)
      .staticField("LOOPING", &GxTween::LOOPING)
      .staticField("PINGPONG", &GxTween::PINGPONG)
      .staticField("ONESHOT", &GxTween::ONESHOT)
      .staticField("BACKWARD", &GxTween::BACKWARD)
      .staticField("globalManager", &GxTween::globalManager)
      .staticMethod("tween", &GxTween::tween, {rt::Value(), rt::Value(), 1.0, rt::Value()})
      .staticMethod("num", &GxTween::num, {0.0, 0.0, 1.0, rt::Value(), rt::Value()})
      .staticMethod("angle", &GxTween::angle, {rt::Value(), 0.0, 0.0, 1.0, rt::Value()})
      .staticMethod("color",
                    +[](rt::Ref<GxSprite> sprite, double duration, rt::Value from, rt::Value to,
                        rt::Ref<TweenOptions> options) {
                      // Colours arrive as runtime values and are converted here before the typed
                      // factory sees them. The leading plus turns the lambda into a plain function
                      // pointer.
                      return GxTween::color(std::move(sprite), duration, ColorTween::colorFromValue(from),
                                            ColorTween::colorFromValue(to), std::move(options));
                    },
                    {rt::Value(), 1.0, 0, 0, rt::Value()})
      .staticMethod("linearMotion", &GxTween::linearMotion,
                    {rt::Value(), 0.0, 0.0, 0.0, 0.0, 1.0, true, rt::Value()})
      .staticMethod("quadMotion", &GxTween::quadMotion,
                    {rt::Value(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, true, rt::Value()})
      .staticMethod("cubicMotion", &GxTween::cubicMotion,
                    {rt::Value(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, rt::Value()})
      .staticMethod("circularMotion", &GxTween::circularMotion,
                    {rt::Value(), 0.0, 0.0, 0.0, 0.0, false, 1.0, true, rt::Value()})
      .staticMethod("linearPath", &GxTween::linearPath, {rt::Value(), rt::Value(), 1.0, true, rt::Value()})
      .staticMethod("quadPath", &GxTween::quadPath, {rt::Value(), rt::Value(), 1.0, true, rt::Value()})
      .staticMethod("cancelTweensOf", &GxTween::cancelTweensOf)
      .staticMethod("completeTweensOf", &GxTween::completeTweensOf);
}

}  // namespace gx
