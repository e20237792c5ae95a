#pragma once
// The kit's events: a type, the propagation flags, the target and the object
// whose listeners run now.
#include "platform/display/EventDispatcher.h"

namespace platform {

class Event : public rt::Object {
  GX_CLASS(Event, rt::Object)
 public:
  static constexpr int32_t CAPTURING_PHASE = 1;
  static constexpr int32_t AT_TARGET = 2;
  static constexpr int32_t BUBBLING_PHASE = 3;

  static const char* const ACTIVATE;
  static const char* const ADDED_TO_STAGE;
  static const char* const CHANGE;
  static const char* const COMPLETE;
  static const char* const DEACTIVATE;
  static const char* const ENTER_FRAME;
  static const char* const MOUSE_LEAVE;
  static const char* const REMOVED_FROM_STAGE;
  static const char* const RESIZE;
  static const char* const UNLOAD;

  std::string type;
  bool bubbles = false;
  bool cancelable = false;
  rt::Ref<EventDispatcher> target;
  rt::Ref<EventDispatcher> currentTarget;
  int32_t eventPhase = 0;

  void construct(std::string type0, bool bubbles0 = false, bool cancelable0 = false) {
    type = std::move(type0), bubbles = bubbles0, cancelable = cancelable0;
  }
  // Ends propagation after the listeners of the current object.
  void stopPropagation() { stopped_ = true; }
  // Ends propagation at once, even for the current object's other listeners.
  void stopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
  // Only a cancelable event can be prevented.
  void preventDefault() {
    if (cancelable) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  std::string toString() const override;

  // For dispatchers: start a dispatch afresh.
  void beginDispatch(EventDispatcher* newTarget);
  bool propagationStopped() const { return stopped_; }
  bool immediatelyStopped() const { return stoppedImmediately_; }

 private:
  bool stopped_ = false;
  bool stoppedImmediately_ = false;
  bool defaultPrevented_ = false;
};

}  // namespace platform
