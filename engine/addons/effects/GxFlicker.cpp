/*
 * Blinks objects with pooled flickers, each driven by a timer of its own. flicker takes one from
 * the pool, start sets up the timer and the state switch listener, and _boundObjects then records
 * which flicker runs on which object. Each firing enters flickerProgress, which toggles visibility
 * and, on the last loop, reports completion. Both that path and stop end in release, which unbinds
 * the object and returns the flicker to the pool. The statics must exist before a flicker starts,
 * so flicker creates them on demand.
 */
#include "engine/addons/effects/GxFlicker.h"

#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "runtime/Numbers.h"

namespace gx {

rt::Ref<GxPool<GxFlicker>> GxFlicker::_pool;
rt::Ref<rt::ObjectMap> GxFlicker::_boundObjects;

rt::Ref<GxFlicker> GxFlicker::runningFlicker(const rt::Ref<GxObject>& object) {
  if (!object || !_boundObjects) return nullptr;
  return rt::fromValue<rt::Ref<GxFlicker>>(_boundObjects->get(rt::Ref<rt::Object>(object)));
}

namespace {

void callWith(const rt::Ref<rt::Function>& f, GxFlicker* flicker) {
  if (!f) return;
  // The argument holds a counted reference, so the flicker outlives a callback that stops it.
  const rt::Value arg{rt::Ref<GxFlicker>(flicker)};
  f->call(rt::Args(&arg, 1));
}

}  // namespace

rt::Ref<GxFlicker> GxFlicker::flicker(const rt::Ref<GxObject>& object, double duration, double interval,
                                      bool endVisibility, bool forceRestart,
                                      rt::Ref<rt::Function> completionCallback,
                                      rt::Ref<rt::Function> progressCallback) {
  if (!object) return nullptr;
  initStatics();
  if (rt::Ref<GxFlicker> running = runningFlicker(object)) {
    // The running flicker is returned as it is: the new duration, interval, end visibility and
    // callbacks are ignored.
    if (!forceRestart) return running;
    // Stopping first shows the object and unbinds it, and the old run's completion callback is not
    // called. The flicker taken from the pool below may be the very one just released.
    stopFlickering(object);
  }
  // Falls back to the current frame time, which toggles about once per frame.
  if (interval <= 0) interval = GxG::elapsed;
  rt::Ref<GxFlicker> f = _pool->get();
  if (!f) return nullptr;
  f->start(object, duration, interval, endVisibility, std::move(completionCallback), std::move(progressCallback));
  _boundObjects->set(rt::Ref<rt::Object>(object), rt::Value(f));
  return f;
}

bool GxFlicker::isFlickering(const rt::Ref<GxObject>& object) { return runningFlicker(object) != nullptr; }

void GxFlicker::stopFlickering(const rt::Ref<GxObject>& object) {
  if (rt::Ref<GxFlicker> running = runningFlicker(object)) running->stop();
}

void GxFlicker::start(rt::Ref<GxObject> obj, double dur, double every, bool endVisible,
                      rt::Ref<rt::Function> onComplete, rt::Ref<rt::Function> onProgress) {
  object = std::move(obj);
  duration = dur;
  interval = every;
  completionCallback = std::move(onComplete);
  progressCallback = std::move(onProgress);
  endVisibility = endVisible;
  // A new timer for each run gives the run an identity: flickerProgress compares the firing timer
  // with this one to ignore earlier runs.
  timer = rt::New<GxTimer>();
  // The loop count is the truncated quotient: 1 / 0.04 gives 25 toggles, 0.5 / 0.2 gives 2. A
  // count of 0, as from a duration of 0, does not reach the completion branch in flickerProgress,
  // so such a run ends only by being stopped.
  timer->start(interval, rt::bind(this, &GxFlicker::flickerProgress), rt::toInt32(duration / interval));
  listenForSwitch(true);
}

void GxFlicker::stop() {
  rt::Ref<GxFlicker> self(this);
  if (timer) timer->cancel();
  // Visible whatever endVisibility says; that value applies only to a run that completes.
  if (object) object->set_visible(true);
  release();
}

void GxFlicker::release() {
  rt::Ref<GxFlicker> self(this);  // the map and the pool may hold the last references
  if (object && _boundObjects) {
    const rt::Ref<rt::Object> key(object);
    // The entry is removed only if it still names this flicker, so a newer run on the same object
    // keeps its binding.
    if (rt::fromValue<rt::Ref<GxFlicker>>(_boundObjects->get(key)).get() == this) _boundObjects->remove(key);
  }
  if (_pool) _pool->put(self);
  else destroy();
}

void GxFlicker::destroy() {
  listenForSwitch(false);
  // A null object marks an idle flicker; flickerProgress and onStateSwitch both test for it.
  object = nullptr;
  timer = nullptr;
  completionCallback = nullptr;
  progressCallback = nullptr;
}

void GxFlicker::flickerProgress(const rt::Ref<GxTimer>& firing) {
  // A pooled flicker may be called by the timer of an earlier run that was
  // released before its timer ended; only the current run's timer counts.
  if (!object || !firing || firing.get() != timer.get()) return;
  rt::Ref<GxFlicker> self(this);
  object->set_visible(!object->visible);
  callWith(progressCallback, this);
  if (!object || firing.get() != timer.get()) return;  // stopped in the callback
  if (firing->loops > 0 && firing->_loopsCounter == firing->loops) {
    // Set outright because the toggles may end on either value: 25 of them leave an object that
    // began visible hidden. It comes before the callback, which therefore sees the final state.
    // The object is still bound at that point, so isFlickering returns true inside the callback.
    object->set_visible(endVisibility);
    callWith(completionCallback, this);
    // The callback may have stopped this flicker or restarted it for another run.
    if (object && firing.get() == timer.get()) release();
  }
}

void GxFlicker::onStateSwitch() {
  if (!object) {
    listenForSwitch(false);
    return;
  }
  stop();
}

void GxFlicker::listenForSwitch(bool on) {
  if (!GxG::signals || !GxG::signals->preStateSwitch) return;
  // The function is bound anew on each call, so removal relies on the signal treating two binds of
  // the same object and method as one listener.
  rt::Ref<rt::Function> listener = rt::bind(this, &GxFlicker::onStateSwitch);
  if (on) GxG::signals->preStateSwitch->add(listener);
  else GxG::signals->preStateSwitch->remove(listener);
}

void GxFlicker::initStatics() {
  if (!_pool) _pool = GxPool<GxFlicker>::create();
  if (!_boundObjects) _boundObjects = rt::New<rt::ObjectMap>();
}

void GxFlicker::resetStatics() {
  if (_boundObjects) {
    // Collected first because stop removes entries from the map, which must not change while it is
    // being walked.
    std::vector<rt::Ref<GxFlicker>> running;
    for (const auto& entry : _boundObjects->entries())
      running.push_back(rt::fromValue<rt::Ref<GxFlicker>>(entry.second));
    for (const auto& f : running)
      if (f) f->stop();
  }
  _pool = nullptr;
  _boundObjects = nullptr;
  // Both statics exist again on return, empty.
  initStatics();
}

GX_DEFINE_CLASS(GxFlicker, "gx.effects.GxFlicker") {
  using F = GxFlicker;
  rt::Value no;
  c.implements<IGxDestroyable>()
      .field("object", &F::object)
      .field("endVisibility", &F::endVisibility)
      .field("timer", &F::timer)
      .field("completionCallback", &F::completionCallback)
      .field("progressCallback", &F::progressCallback)
      .field("duration", &F::duration)
      .field("interval", &F::interval)
      .method("start", &F::start)
      .method("stop", &F::stop)
      .method("release", &F::release)
      .method("destroy", &F::destroy)
      .method("flickerProgress", &F::flickerProgress)
      .staticField("_pool", &F::_pool)
      .staticField("_boundObjects", &F::_boundObjects)
      .staticMethod("flicker", &F::flicker, {no, 1.0, 0.04, true, true, no, no})
      .staticMethod("isFlickering", &F::isFlickering)
      .staticMethod("stopFlickering", &F::stopFlickering)
      .constructor<>();
}

}  // namespace gx
