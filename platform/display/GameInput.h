#pragma once
// The kit's game controllers: one device list, kept from the backend's
// controller events, and the "deviceAdded" / "deviceRemoved" events.
//
// A new device is appended; a removed one is taken out, closing up the list,
// before "deviceRemoved" is sent. Adding a "deviceAdded" listener sends that
// listener at once one event per listed device, in list order. Every device
// has the same 21 controls: axes 0 to 5 (left x, left y, right x, right y,
// left trigger, right trigger; -1 to 1, y positive downwards, triggers 0 at
// rest) and buttons 6 to 20 (A, B, X, Y, BACK, GUIDE, START, LEFT_STICK,
// RIGHT_STICK, LEFT_SHOULDER, RIGHT_SHOULDER, DPAD_UP, DPAD_DOWN, DPAD_LEFT,
// DPAD_RIGHT; 0 or 1). Values change only from the backend's events, never
// while the device is disabled.
#include <optional>
#include <string>
#include <vector>

#include "platform/app/ControllerEvent.h"
#include "platform/display/Event.h"

namespace platform {

class GameInputControl : public rt::Object {
  GX_CLASS(GameInputControl, rt::Object)
 public:
  double value = 0;
  void construct() {}
};

class GameInputDevice : public rt::Object {
  GX_CLASS(GameInputDevice, rt::Object)
 public:
  static constexpr int32_t kControls = 21;
  static constexpr int32_t kFirstButton = 6;

  bool enabled = false;
  std::optional<std::string> name;

  void construct(int32_t backendDevice = 0, std::optional<std::string> name0 = std::nullopt);
  int32_t get_numControls() const { return int32_t(controls_.size()); }
  // Null outside the controls.
  rt::Ref<GameInputControl> getControlAt(int32_t index) const;
  // The backend's number for the device.
  int32_t backendDevice() const { return backendDevice_; }
  // One axis or button event of this device; nothing while disabled.
  void apply(const ControllerEvent& event);

 private:
  int32_t backendDevice_ = 0;
  std::vector<rt::Ref<GameInputControl>> controls_;
};

class GameInputEvent : public Event {
  GX_CLASS(GameInputEvent, Event)
 public:
  static const char* const DEVICE_ADDED;
  static const char* const DEVICE_REMOVED;
  rt::Ref<GameInputDevice> device;
  void construct(std::string type0, bool bubbles0 = false, bool cancelable0 = false,
                 rt::Ref<GameInputDevice> device0 = nullptr) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    device = std::move(device0);
  }
};

class GameInput : public EventDispatcher {
  GX_CLASS(GameInput, EventDispatcher)
 public:
  void construct() { EventDispatcher::construct(); }

  int32_t get_numDevices() const { return int32_t(devices_.size()); }
  // Null outside the list.
  rt::Ref<GameInputDevice> getDeviceAt(int32_t index) const;
  // As the dispatcher's, and a new "deviceAdded" listener hears of every
  // listed device at once.
  void addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener, bool useCapture = false,
                        int32_t priority = 0, bool useWeakReference = false);

  // A controller event from the backend.
  void onControllerEvent(const ControllerEvent& event);
  // Every device goes away, each with its "deviceRemoved" (the application
  // that reported them is gone).
  void removeAll();

  // An axis's raw value on the kit's scale: sticks -32768..32767 onto -1..1
  // (exact at both ends), triggers 0..32767 onto 0..1 (never below 0).
  static double axisValue(int32_t axis, int32_t raw);

  // The kit's one list: made at boot, fed by every stage's application (see
  // Lib::start), emptied by Lib::reset; it outlives them all.
  static const rt::Ref<GameInput>& kit() { return kit_; }
  static void initStatics();

 private:
  int32_t indexOf(int32_t backendDevice) const;
  void removeAt(int32_t index);
  std::vector<rt::Ref<GameInputDevice>> devices_;
  inline static rt::Ref<GameInput> kit_;
};

}  // namespace platform
