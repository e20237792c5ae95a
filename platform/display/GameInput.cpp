/*
 * Turns the backend's controller events into a list of devices whose control values can be read at
 * any time. onControllerEvent() is the entry: added and removed events change the list first and
 * then dispatch to listeners, while axis and button events go to the matching device, which stores
 * the scaled value. Devices are matched by the backend's number, not by list position, since
 * positions shift when one is removed. One shared instance, made by initStatics(), holds the list.
 */
#include "platform/display/GameInput.h"

namespace platform {

namespace {
// Axes from this index on use the one-sided trigger scale in axisValue(); the ones below it are
// sticks.
constexpr int32_t kLeftTrigger = 4;
constexpr int32_t kAxes = 6;
}  // namespace

const char* const GameInputEvent::DEVICE_ADDED = "deviceAdded";
const char* const GameInputEvent::DEVICE_REMOVED = "deviceRemoved";

// Creates every control up front, so apply() can index them without a null check. The device
// starts disabled and its values stay 0 until enabled is set.
void GameInputDevice::construct(int32_t backendDevice, std::optional<std::string> name0) {
  backendDevice_ = backendDevice;
  name = std::move(name0);
  enabled = false;
  controls_.clear();
  for (int32_t i = 0; i < kControls; ++i) controls_.push_back(rt::New<GameInputControl>());
}

rt::Ref<GameInputControl> GameInputDevice::getControlAt(int32_t index) const {
  if (index < 0 || index >= get_numControls()) return nullptr;
  return controls_[size_t(index)];
}

// Axes fill the first slots and buttons follow: button 3 writes control 6 + 3 = 9, and buttons 0
// to 14 are accepted. Numbers outside these ranges are ignored. Disabling a device leaves its last
// values standing.
void GameInputDevice::apply(const ControllerEvent& e) {
  if (!enabled) return;
  if (e.type == ControllerEvent::Type::Axis && e.control >= 0 && e.control < kAxes)
    controls_[size_t(e.control)]->value = GameInput::axisValue(e.control, e.raw);
  else if (e.type == ControllerEvent::Type::Button && e.control >= 0 && e.control < kControls - kFirstButton)
    controls_[size_t(kFirstButton + e.control)]->value = e.down ? 1.0 : 0.0;
}

// The two halves of a stick are divided by different numbers because the raw range is lopsided:
// -32768 / 32768 is -1 and 32767 / 32767 is 1, while -16384 gives -0.5. Values beyond the ends are
// clamped.
double GameInput::axisValue(int32_t axis, int32_t raw) {
  if (axis >= kLeftTrigger) return raw <= 0 ? 0.0 : raw >= 32767 ? 1.0 : raw / 32767.0;
  if (raw <= -32768) return -1.0;
  return raw < 0 ? raw / 32768.0 : raw >= 32767 ? 1.0 : raw / 32767.0;
}

rt::Ref<GameInputDevice> GameInput::getDeviceAt(int32_t index) const {
  if (index < 0 || index >= get_numDevices()) return nullptr;
  return devices_[size_t(index)];
}

void GameInput::addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener, bool useCapture,
                                 int32_t priority, bool useWeakReference) {
  EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
  if (type != GameInputEvent::DEVICE_ADDED || !listener) return;
  // A copy: the listener may change the list.
  const auto listed = devices_;
  for (const auto& device : listed) {
    auto event = rt::New<GameInputEvent>(GameInputEvent::DEVICE_ADDED, false, false, device);
    event->beginDispatch(this);
    event->currentTarget = rt::Ref<EventDispatcher>(this);
    // Calls the new listener directly; a dispatch would tell the other listeners again about
    // devices they already know.
    rt::call(rt::Value(listener), {rt::Value(event)});
  }
}

int32_t GameInput::indexOf(int32_t backendDevice) const {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i]->backendDevice() == backendDevice) return int32_t(i);
  return -1;
}

// The index must be valid. The local reference keeps the device for the event after the list lets
// go of it, and erasing first means listeners see the shortened list.
void GameInput::removeAt(int32_t index) {
  rt::Ref<GameInputDevice> device = devices_[size_t(index)];
  devices_.erase(devices_.begin() + index);
  dispatchEvent(rt::New<GameInputEvent>(GameInputEvent::DEVICE_REMOVED, false, false, device));
}

// A second call keeps the existing instance with its listeners and devices.
void GameInput::initStatics() {
  if (!kit_) kit_ = rt::New<GameInput>();
}

void GameInput::onControllerEvent(const ControllerEvent& e) {
  switch (e.type) {
    case ControllerEvent::Type::Added: {
      if (indexOf(e.device) >= 0) return;  // listed once
      // A device without a name gets no value instead of an empty string.
      auto device = rt::New<GameInputDevice>(e.device, e.hasName ? std::optional<std::string>(e.name) : std::nullopt);
      // Listed before the dispatch, so a listener finds the device through getDeviceAt(). A
      // "deviceAdded" listener added during that dispatch gets the device from the replay and,
      // being pending, not a second time from the dispatch.
      devices_.push_back(device);
      dispatchEvent(rt::New<GameInputEvent>(GameInputEvent::DEVICE_ADDED, false, false, device));
      break;
    }
    case ControllerEvent::Type::Removed: {
      const int32_t i = indexOf(e.device);
      if (i >= 0) removeAt(i);
      break;
    }
    case ControllerEvent::Type::Axis:
    case ControllerEvent::Type::Button: {
      // Events for a device that isn't listed are dropped.
      const int32_t i = indexOf(e.device);
      if (i >= 0) devices_[size_t(i)]->apply(e);
      break;
    }
  }
}

// Takes the last device each time, so the remaining positions don't shift, and looks at the list
// afresh because listeners run between the removals.
void GameInput::removeAll() {
  while (!devices_.empty()) removeAt(get_numDevices() - 1);
}

GX_DEFINE_CLASS(GameInputControl, "stagekit.ui.GameInputControl") { c.field("value", &GameInputControl::value); }

GX_DEFINE_CLASS(GameInputDevice, "stagekit.ui.GameInputDevice") {
  c.field("enabled", &GameInputDevice::enabled)
      .field("name", &GameInputDevice::name)
      .property("numControls", &GameInputDevice::get_numControls)
      .method("getControlAt", &GameInputDevice::getControlAt);
}

GX_DEFINE_CLASS(GameInputEvent, "stagekit.events.GameInputEvent") {
  c.field("device", &GameInputEvent::device)
      .staticGetter("DEVICE_ADDED", [] { return std::string(GameInputEvent::DEVICE_ADDED); })
      .staticGetter("DEVICE_REMOVED", [] { return std::string(GameInputEvent::DEVICE_REMOVED); });
}

// addEventListener is registered again because the dispatcher's is not virtual; the inherited
// binding would skip the replay of listed devices.
GX_DEFINE_CLASS(GameInput, "stagekit.ui.GameInput") {
  c.staticGetter("kit", [] { return GameInput::kit(); })
      .property("numDevices", &GameInput::get_numDevices)
      .method("getDeviceAt", &GameInput::getDeviceAt)
      .method("addEventListener", &GameInput::addEventListener, {rt::Value(), rt::Value(), rt::Value(false), rt::Value(0), rt::Value(false)});
}

}  // namespace platform
