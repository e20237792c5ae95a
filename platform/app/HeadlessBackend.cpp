/*
 * Stands in for a window by keeping its state in plain fields and its input in two queues, one for
 * window events and one for controller events. The queue helpers fill in an event and append it;
 * nothing reaches the program until pollEvents or pollControllers moves that queue into the
 * caller's vector and empties it. The two queues are independent, so the order between a key and a
 * controller button is not kept.
 */
#include "platform/app/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::queueKey(OsEvent::Type type, int32_t scancode, int32_t keysym, uint16_t modifiers, bool repeat,
                               double timeMs) {
  OsEvent e;
  e.timeMs = timeMs;
  e.type = type;
  e.scancode = scancode;
  e.keysym = keysym;
  e.modifiers = modifiers;
  e.repeat = repeat;
  queue(std::move(e));
}

void HeadlessBackend::queueMouse(OsEvent::Type type, double x, double y, uint8_t button) {
  // timeMs stays NaN here, so a mouse event counts as happening when the application takes it.
  OsEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  queue(std::move(e));
}

void HeadlessBackend::queueTouch(OsEvent::Type type, int32_t touchId, double x, double y) {
  OsEvent e;
  e.type = type;
  e.touchId = touchId;
  e.x = x;
  e.y = y;
  queue(std::move(e));
}

void HeadlessBackend::queueWheel(int32_t wheelX, int32_t wheelY, bool flipped) {
  OsEvent e;
  e.type = OsEvent::Type::MouseWheel;
  e.wheelX = wheelX;
  e.wheelY = wheelY;
  e.flipped = flipped;
  queue(std::move(e));
}

void HeadlessBackend::queueText(std::string text) {
  OsEvent e;
  e.type = OsEvent::Type::TextInput;
  e.text = std::move(text);
  queue(std::move(e));
}

void HeadlessBackend::queueSimple(OsEvent::Type type) {
  OsEvent e;
  e.type = type;
  queue(std::move(e));
}

int32_t HeadlessBackend::addController(std::optional<std::string> name) {
  ControllerEvent e;
  e.type = ControllerEvent::Type::Added;
  e.device = nextController_++;
  e.hasName = name.has_value();
  // An unnamed controller and one named with an empty string both give an empty name; hasName
  // tells them apart.
  e.name = name.value_or("");
  controllerQueue_.push_back(std::move(e));
  // The counter has already moved on, so step back to the number just given: the first call
  // returns 0 and leaves 1.
  return nextController_ - 1;
}

void HeadlessBackend::removeController(int32_t device) {
  ControllerEvent e;
  e.type = ControllerEvent::Type::Removed;
  e.device = device;
  controllerQueue_.push_back(std::move(e));
}

void HeadlessBackend::queueControllerAxis(int32_t device, int32_t axis, int32_t raw) {
  ControllerEvent e;
  e.type = ControllerEvent::Type::Axis;
  e.device = device, e.control = axis, e.raw = raw;
  controllerQueue_.push_back(std::move(e));
}

void HeadlessBackend::queueControllerButton(int32_t device, int32_t button, bool down) {
  ControllerEvent e;
  e.type = ControllerEvent::Type::Button;
  e.device = device, e.control = button, e.down = down;
  controllerQueue_.push_back(std::move(e));
}

void HeadlessBackend::pollControllers(std::vector<ControllerEvent>& out) {
  for (auto& e : controllerQueue_) out.push_back(std::move(e));
  controllerQueue_.clear();
}

// Queues no Resized event. In full screen drawableSize() answers with the display mode, so this
// size shows only after leaving it.
void HeadlessBackend::setDrawableSize(int32_t width, int32_t height) { window_ = {width, height}; }

void HeadlessBackend::openWindow(const WindowAttributes& attributes) {
  window_ = {attributes.width, attributes.height};
  title_ = attributes.title;
  fullScreen_ = attributes.fullscreen;
  x_ = attributes.x.value_or(0);
  y_ = attributes.y.value_or(0);
}

ContextInfo HeadlessBackend::contextInfo() const {
  // No GL here, but the engine picks its renderer from the type, so the
  // headless window answers like the real one.
  ContextInfo info;
  info.major = 3;
  info.minor = 3;
  info.core = true;
  info.version = "headless";
  info.renderer = "headless";
  return info;
}

void HeadlessBackend::pollEvents(std::vector<OsEvent>& out) {
  // Appends after whatever out already holds; the moved-from events are then dropped, so each is
  // delivered once.
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

}  // namespace platform
