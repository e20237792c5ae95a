/*
 * Holds the event type names and the per-dispatch reset, and registers Event for use by name. A
 * dispatcher calls beginDispatch first, then sets the phase and current target as it goes and
 * checks the stop flags that listeners raise.
 */
#include "platform/display/Event.h"

namespace platform {

// Dispatching code and the registered getters below share these strings, so both sides use the
// same spelling.
const char* const Event::ACTIVATE = "activate";
const char* const Event::ADDED_TO_STAGE = "addedToStage";
const char* const Event::CHANGE = "change";
const char* const Event::COMPLETE = "complete";
const char* const Event::DEACTIVATE = "deactivate";
const char* const Event::ENTER_FRAME = "enterFrame";
const char* const Event::MOUSE_LEAVE = "mouseLeave";
const char* const Event::REMOVED_FROM_STAGE = "removedFromStage";
const char* const Event::RESIZE = "resize";
const char* const Event::UNLOAD = "unload";

void Event::beginDispatch(EventDispatcher* newTarget) {
  // The target stays the same for the whole dispatch, while currentTarget changes from object to
  // object.
  target = newTarget;
  // An event object can be sent more than once; a stop left over from an earlier dispatch would
  // keep its listeners from running.
  stopped_ = stoppedImmediately_ = false;
}

std::string Event::toString() const {
  // A plain resize event reads [Event type="resize" bubbles=false cancelable=false].
  return "[Event type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") +
         " cancelable=" + (cancelable ? "true" : "false") + "]";
}


GX_DEFINE_CLASS(Event, "stagekit.events.Event") {
  // The getters turn the C strings into std::string values, and the constructor's last two
  // defaults match those of construct.
  c.field("type", &Event::type)
      .field("bubbles", &Event::bubbles)
      .field("cancelable", &Event::cancelable)
      .field("target", &Event::target)
      .field("currentTarget", &Event::currentTarget)
      .field("eventPhase", &Event::eventPhase)
      .method("stopPropagation", &Event::stopPropagation)
      .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
      .method("preventDefault", &Event::preventDefault)
      .method("isDefaultPrevented", &Event::isDefaultPrevented)
      .staticGetter("ACTIVATE", [] { return std::string(Event::ACTIVATE); })
      .staticGetter("ADDED_TO_STAGE", [] { return std::string(Event::ADDED_TO_STAGE); })
      .staticGetter("CHANGE", [] { return std::string(Event::CHANGE); })
      .staticGetter("COMPLETE", [] { return std::string(Event::COMPLETE); })
      .staticGetter("DEACTIVATE", [] { return std::string(Event::DEACTIVATE); })
      .staticGetter("ENTER_FRAME", [] { return std::string(Event::ENTER_FRAME); })
      .staticGetter("MOUSE_LEAVE", [] { return std::string(Event::MOUSE_LEAVE); })
      .staticGetter("REMOVED_FROM_STAGE", [] { return std::string(Event::REMOVED_FROM_STAGE); })
      .staticGetter("RESIZE", [] { return std::string(Event::RESIZE); })
      .staticGetter("UNLOAD", [] { return std::string(Event::UNLOAD); })
      .constructor<std::string, bool, bool>({rt::Value(), rt::Value(false), rt::Value(false)});
}

}  // namespace platform
