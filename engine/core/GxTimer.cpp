/*
 * Counts time into loops and reports them in two separate steps. start registers the timer with
 * its manager and clears the counters; update only counts loops and marks the end; onLoopFinished
 * takes a finished timer out of the manager and calls onComplete. update never calls
 * onLoopFinished, so whoever drives the timer has to do so.
 */
#include "engine/core/GxTimer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GxTimerManager.h"
#include "runtime/Numbers.h"

namespace gx {

// Read once, at construction: a timer made while this is null and given no manager stays without
// one, and start then registers it nowhere.
rt::Ref<GxTimerManager> GxTimer::globalManager;

void GxTimer::construct(rt::Ref<GxTimerManager> m) {
  rt::Object::construct();
  manager = m ? std::move(m) : globalManager;
}

rt::Ref<GxTimer> GxTimer::start(double t, rt::Ref<rt::Function> complete, int32_t n) {
  // _inManager keeps a restart of a running timer from adding it twice.
  if (manager && !_inManager) {
    manager->add(rt::Ref<GxTimer>(this));
    _inManager = true;
  }
  time = std::abs(t);
  // A negative count loses its sign, so -3 runs 3 loops; 0 loops for ever.
  loops = n < 0 ? rt::wrapNeg(n) : n;
  active = true;
  finished = false;
  onComplete = std::move(complete);
  _timeCounter = 0;
  _loopsCounter = 0;
  return rt::Ref<GxTimer>(this);
}

// A negative time, the default by name, repeats the last one; the callback and the loop count are
// kept.
rt::Ref<GxTimer> GxTimer::reset(double newTime) {
  if (newTime < 0) newTime = time;
  return start(newTime, onComplete, loops);
}

// Ends the timer without calling onComplete.
void GxTimer::cancel() {
  finished = true;
  active = false;
  if (manager && _inManager) {
    manager->remove(rt::Ref<GxTimer>(this));
    _inManager = false;
  }
}

void GxTimer::update(double elapsed) {
  _timeCounter += elapsed;
  if (time <= 0) {
    // Every pass would complete a loop without using up any time. A timer
    // with a count finishes at once; one that loops for ever completes one
    // loop per update.
    if (_timeCounter >= time && active && !finished) {
      _timeCounter -= time;
      if (loops > 0) {
        // Jumps straight to the full count: with 3 loops and a time of 0, the first update leaves
        // the counter at 3 instead of 1.
        _loopsCounter = std::max(rt::wrapAdd(_loopsCounter, 1), loops);
        finished = true;
      } else {
        _loopsCounter = rt::wrapAdd(_loopsCounter, 1);
      }
    }
    return;
  }
  // One long step can complete several loops, and the rest carries over: with a time of 0.5, a
  // step of 1.2 counts two loops and keeps 0.2. With a count of 1 it stops after the first,
  // leaving 0.7.
  while (_timeCounter >= time && active && !finished) {
    _timeCounter -= time;
    _loopsCounter = rt::wrapAdd(_loopsCounter, 1);
    if (loops > 0 && _loopsCounter >= loops) finished = true;
  }
}

void GxTimer::onLoopFinished() {
  // Leaving the manager comes before the callback, so a callback that calls start again is
  // registered anew; removing afterwards would undo that restart.
  if (finished) {
    active = false;
    if (manager && _inManager) {
      manager->remove(rt::Ref<GxTimer>(this));
      _inManager = false;
    }
  }
  if (onComplete) {
    rt::Ref<rt::Function> f = onComplete;  // the function may replace itself
    const rt::Value self(this);
    f->call(rt::Args(&self, 1));
  }
}

// Only lets the callback go; taking the timer out of its manager is left to cancel.
void GxTimer::destroy() { onComplete = nullptr; }

GX_DEFINE_CLASS(GxTimer, "gx.util.GxTimer") {
  c.implements<IGxDestroyable>()
      .field("manager", &GxTimer::manager)
      .field("time", &GxTimer::time)
      .field("loops", &GxTimer::loops)
      .field("active", &GxTimer::active)
      .field("finished", &GxTimer::finished)
      .field("onComplete", &GxTimer::onComplete)
      .field("_timeCounter", &GxTimer::_timeCounter)
      .field("_loopsCounter", &GxTimer::_loopsCounter)
      .field("_inManager", &GxTimer::_inManager)
      .property("timeLeft", &GxTimer::get_timeLeft)
      .property("elapsedTime", &GxTimer::get_elapsedTime)
      .property("loopsLeft", &GxTimer::get_loopsLeft)
      .property("elapsedLoops", &GxTimer::get_elapsedLoops)
      .property("progress", &GxTimer::get_progress)
      .method("get_timeLeft", &GxTimer::get_timeLeft)
      .method("get_elapsedTime", &GxTimer::get_elapsedTime)
      .method("get_loopsLeft", &GxTimer::get_loopsLeft)
      .method("get_elapsedLoops", &GxTimer::get_elapsedLoops)
      .method("get_progress", &GxTimer::get_progress)
      .method("start", &GxTimer::start, {1.0, rt::Value(), 1})
      .method("reset", &GxTimer::reset, {-1.0})
      .method("cancel", &GxTimer::cancel)
      .method("update", &GxTimer::update)
      .method("onLoopFinished", &GxTimer::onLoopFinished)
      .method("destroy", &GxTimer::destroy)
      .staticField("globalManager", &GxTimer::globalManager)
      .constructor<rt::Ref<GxTimerManager>>();
}

}  // namespace gx
