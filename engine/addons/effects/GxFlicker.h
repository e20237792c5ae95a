#pragma once
// Makes an object blink: its visibility is toggled every interval for a
// duration, then set to a chosen value, and completion is reported. An object
// has at most one flicker at a time; flickers are pooled.
//
// Lifetimes: `_boundObjects` holds counted references to each flickering
// object and its flicker, so a flicker never points at freed memory. A
// running flicker listens to the pre-switch signal: when the state switches,
// the timer manager drops its timer, so the flicker is stopped there as
// `stop` does (object visible, no callback) and unbound, instead of staying
// bound to an object of the old screen for the rest of the run.
#include <cstdint>

#include "engine/render/GxObject.h"
#include "engine/util/GxPool.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/util/IGxDestroyable.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace gx {

class GxFlicker : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxFlicker, rt::Object)
 public:

  rt::Ref<GxObject> object;
  bool endVisibility = false;
  rt::Ref<GxTimer> timer;
  rt::Ref<rt::Function> completionCallback;  // called with the flicker, may be absent
  rt::Ref<rt::Function> progressCallback;    // called with the flicker, may be absent
  double duration = 0;  // seconds
  double interval = 0;  // seconds

  // Both made once by bootAddons.
  static rt::Ref<GxPool<GxFlicker>> _pool;
  static rt::Ref<rt::ObjectMap> _boundObjects;  // object -> its running flicker

  void construct() { rt::Object::construct(); }

  static rt::Ref<GxFlicker> flicker(const rt::Ref<GxObject>& object, double duration = 1, double interval = 0.04,
                                    bool endVisibility = true, bool forceRestart = true,
                                    rt::Ref<rt::Function> completionCallback = nullptr,
                                    rt::Ref<rt::Function> progressCallback = nullptr);
  static bool isFlickering(const rt::Ref<GxObject>& object);
  static void stopFlickering(const rt::Ref<GxObject>& object);

  void start(rt::Ref<GxObject> object, double duration, double interval, bool endVisibility,
             rt::Ref<rt::Function> completionCallback, rt::Ref<rt::Function> progressCallback);
  // Cancels the timer, makes the object visible and releases the flicker.
  void stop();
  // Unbinds the object and gives the flicker back to the pool.
  void release();
  // Drops every reference (the pool calls it); the timer is not cancelled.
  void destroy() override;
  void flickerProgress(const rt::Ref<GxTimer>& timer);

  // The pre-switch listener of a running flicker.
  void onStateSwitch();

  // Creates the statics (idempotent).
  static void initStatics();
  // Stops every running flicker and drops the statics (tests).
  static void resetStatics();

 private:
  void listenForSwitch(bool on);
};

}  // namespace gx
