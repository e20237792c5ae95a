#pragma once
// Objects that events are sent to. Listeners are function values, so a
// second binding of the same method finds the first one for removal.
//
// Order: higher priority first, then registration order. A repeated add keeps
// the one entry. While a dispatch runs, an added listener waits for the next
// dispatch and a removed one is only flagged; the list is tidied when the
// outermost dispatch ends. Dispatch itself allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace platform {

class Event;

class EventDispatcher : public rt::Object {
  GX_CLASS(EventDispatcher, rt::Object)
 public:
  ~EventDispatcher() override;
  void construct() {}

  // useWeakReference is accepted and held strong.
  void addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener, bool useCapture = false,
                        int32_t priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const rt::Ref<rt::Function>& listener, bool useCapture = false);
  bool hasEventListener(const std::string& type) const;
  // Sends the event to this object (display objects add the capture and
  // bubble phases over their parents). False when the default was prevented.
  virtual bool dispatchEvent(const rt::Ref<Event>& event);

  // Calls this object's listeners of the event's type for one phase.
  void invokeListeners(Event& event, bool capturePhase);

  // "enterFrame" goes to every object with such a listener, on a stage or not,
  // in the order their first listener was added.
  static void broadcastEnterFrame(Event& event);
  static size_t enterFrameReceivers();

 private:
  struct Listener {
    rt::Ref<rt::Function> fn;
    int32_t priority = 0;
    bool useCapture = false;
    bool removed = false;
    bool pending = false;  // added during a dispatch
  };
  struct TypeList {
    std::string type;
    std::vector<Listener> items;
    int32_t depth = 0;   // dispatches running over this list
    bool dirty = false;  // flagged entries to tidy
  };
  TypeList* find(std::string_view type);
  const TypeList* find(std::string_view type) const;
  static bool liveListeners(const TypeList& list);
  static void tidy(TypeList& list);
  void updateEnterFrameRegistration();

  std::vector<TypeList> lists_;
  bool inEnterFrameList_ = false;
};

}  // namespace platform
