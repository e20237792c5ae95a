#pragma once
// Calls a function after a delay, once, a given number of times or for ever.
// A timer does not run by itself: its manager advances it once per update
// step and calls the completion functions after the pass.
#include "engine/util/IGxDestroyable.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace gx {

class GxTimerManager;

class GxTimer : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxTimer, rt::Object)
 public:

  // The manager that timers use when none is given; the plugin front end
  // assigns the one it creates.
  static rt::Ref<GxTimerManager> globalManager;

  rt::Ref<GxTimerManager> manager;
  double time = 0;     // seconds per loop
  int32_t loops = 0;   // 0: for ever
  bool active = false;
  bool finished = false;
  rt::Ref<rt::Function> onComplete;  // called with the timer, may be absent
  double _timeCounter = 0;
  int32_t _loopsCounter = 0;
  bool _inManager = false;

  void construct(rt::Ref<GxTimerManager> manager = nullptr);

  double get_timeLeft() const { return time - _timeCounter; }
  double get_elapsedTime() const { return _timeCounter; }
  int32_t get_loopsLeft() const { return loops - _loopsCounter; }
  int32_t get_elapsedLoops() const { return _loopsCounter; }
  double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

  // Registers and (re)starts; negative time and loops count as their
  // absolute values; onComplete is replaced (absent when none is given).
  rt::Ref<GxTimer> start(double time = 1, rt::Ref<rt::Function> onComplete = nullptr, int32_t loops = 1);
  // start again with the same loops and function; a negative new time keeps time.
  rt::Ref<GxTimer> reset(double newTime = -1);
  // Stops for good and leaves the manager.
  void cancel();
  // Advances the counters (the manager calls it).
  void update(double elapsed);
  // Unregisters a finished timer, then calls onComplete (the manager calls it).
  void onLoopFinished();
  // Drops onComplete; nothing else.
  void destroy() override;
};

}  // namespace gx
