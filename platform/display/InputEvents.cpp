/*
 * Gives the input event classes their type strings and registers their fields, constants and
 * constructors with the runtime. The classes are plain data: the header's construct() methods fill
 * them, and the registrations here repeat the parameter types and leading defaults of those
 * methods. A change to a construct() signature therefore has to be made in both places.
 */
#include "platform/display/InputEvents.h"

namespace platform {

// The dispatcher compares types by their characters, not by pointer, so a listener added under an
// equal string built elsewhere is found too. Changing a string here breaks callers that spell it
// out.
const char* const KeyboardEvent::KEY_DOWN = "keyDown";
const char* const KeyboardEvent::KEY_UP = "keyUp";
const char* const TextEvent::TEXT_INPUT = "textInput";
const char* const MouseEvent::MOUSE_DOWN = "mouseDown";
const char* const MouseEvent::MOUSE_UP = "mouseUp";
// The middle and right buttons have types of their own, so a "mouseDown" listener isn't called for
// them.
const char* const MouseEvent::MIDDLE_MOUSE_DOWN = "middleMouseDown";
const char* const MouseEvent::MIDDLE_MOUSE_UP = "middleMouseUp";
const char* const MouseEvent::RIGHT_MOUSE_DOWN = "rightMouseDown";
const char* const MouseEvent::RIGHT_MOUSE_UP = "rightMouseUp";
const char* const MouseEvent::MOUSE_MOVE = "mouseMove";
const char* const MouseEvent::MOUSE_OVER = "mouseOver";
const char* const MouseEvent::MOUSE_OUT = "mouseOut";
const char* const MouseEvent::MOUSE_WHEEL = "mouseWheel";
const char* const TouchEvent::TOUCH_BEGIN = "touchBegin";
const char* const TouchEvent::TOUCH_MOVE = "touchMove";
const char* const TouchEvent::TOUCH_END = "touchEnd";
const char* const FullScreenEvent::FULL_SCREEN = "fullScreen";

// Written to follow a dot in a registration chain. The constant's identifier becomes the getter's
// name and its string the result: KEY_DOWN yields a getter "KEY_DOWN" that returns "keyDown".
#define GX_EVENT_CONSTANT(Class_, Name_) staticGetter(#Name_, [] { return std::string(Class_::Name_); })

// The constructor's types are in the order of construct(): type, bubbles, cancelable, charCode,
// keyCode, then ctrl, alt and shift. The value list covers the first three, with bubbles on. The
// event time isn't registered, so an event built through this constructor keeps NaN there.
GX_DEFINE_CLASS(KeyboardEvent, "stagekit.events.KeyboardEvent") {
  c.field("charCode", &KeyboardEvent::charCode)
      .field("keyCode", &KeyboardEvent::keyCode)
      .field("ctrlKey", &KeyboardEvent::ctrlKey)
      .field("altKey", &KeyboardEvent::altKey)
      .field("shiftKey", &KeyboardEvent::shiftKey)
      .GX_EVENT_CONSTANT(KeyboardEvent, KEY_DOWN)
      .GX_EVENT_CONSTANT(KeyboardEvent, KEY_UP)
      .constructor<std::string, bool, bool, int32_t, int32_t, bool, bool, bool>(
          {rt::Value(), rt::Value(true), rt::Value(false)});
}

GX_DEFINE_CLASS(TextEvent, "stagekit.events.TextEvent") {
  c.field("text", &TextEvent::text)
      .GX_EVENT_CONSTANT(TextEvent, TEXT_INPUT)
      .constructor<std::string, bool, bool, std::string>({rt::Value(), rt::Value(true), rt::Value(false)});
}

// The constructor takes localX, localY, buttonDown and delta after the common three. The stage
// position and the modifier keys are not among its arguments and keep 0 and false until set as
// fields.
GX_DEFINE_CLASS(MouseEvent, "stagekit.events.MouseEvent") {
  c.field("stageX", &MouseEvent::stageX)
      .field("stageY", &MouseEvent::stageY)
      .field("localX", &MouseEvent::localX)
      .field("localY", &MouseEvent::localY)
      .field("buttonDown", &MouseEvent::buttonDown)
      .field("ctrlKey", &MouseEvent::ctrlKey)
      .field("altKey", &MouseEvent::altKey)
      .field("shiftKey", &MouseEvent::shiftKey)
      .field("delta", &MouseEvent::delta)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_DOWN)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_UP)
      .GX_EVENT_CONSTANT(MouseEvent, MIDDLE_MOUSE_DOWN)
      .GX_EVENT_CONSTANT(MouseEvent, MIDDLE_MOUSE_UP)
      .GX_EVENT_CONSTANT(MouseEvent, RIGHT_MOUSE_DOWN)
      .GX_EVENT_CONSTANT(MouseEvent, RIGHT_MOUSE_UP)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_MOVE)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_OVER)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_OUT)
      .GX_EVENT_CONSTANT(MouseEvent, MOUSE_WHEEL)
      .constructor<std::string, bool, bool, double, double, bool, int32_t>(
          {rt::Value(), rt::Value(true), rt::Value(false)});
}

// Unlike the mouse event, the two coordinates in this constructor are the stage position; they
// follow the touchPointID.
GX_DEFINE_CLASS(TouchEvent, "stagekit.events.TouchEvent") {
  c.field("touchPointID", &TouchEvent::touchPointID)
      .field("stageX", &TouchEvent::stageX)
      .field("stageY", &TouchEvent::stageY)
      .GX_EVENT_CONSTANT(TouchEvent, TOUCH_BEGIN)
      .GX_EVENT_CONSTANT(TouchEvent, TOUCH_MOVE)
      .GX_EVENT_CONSTANT(TouchEvent, TOUCH_END)
      .constructor<std::string, bool, bool, int32_t, double, double>({rt::Value(), rt::Value(true), rt::Value(false)});
}

// Bubbles defaults to false here, unlike the other events registered in this group, matching the
// default in construct(). The last two arguments are fullScreen and interactive, in that order;
// both are bool, so swapping them would still compile.
GX_DEFINE_CLASS(FullScreenEvent, "stagekit.events.FullScreenEvent") {
  c.field("fullScreen", &FullScreenEvent::fullScreen)
      .field("interactive", &FullScreenEvent::interactive)
      .GX_EVENT_CONSTANT(FullScreenEvent, FULL_SCREEN)
      .constructor<std::string, bool, bool, bool, bool>({rt::Value(), rt::Value(false), rt::Value(false)});
}

}  // namespace platform
