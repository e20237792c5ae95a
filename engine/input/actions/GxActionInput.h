#pragma once
// A binding of one control of one device to an action, with the press state
// (trigger) in which the control counts. The owning action calls update()
// and then check() each time it is evaluated; destroy() only marks the
// binding, and the action drops it at its next evaluation.
#include "engine/input/GxInput.h"
#include "engine/input/actions/GxInputType.h"

namespace gx {

class GxAction;

class GxActionInput : public rt::Object {
  GX_CLASS(GxActionInput, rt::Object)
 public:
  GxInputType type = GxInputType::DIGITAL;
  GxInputDevice device = GxInputDevice::UNKNOWN;
  int32_t deviceID = GxInputDeviceID::FIRST_ACTIVE;
  bool destroyed = false;
  int32_t inputID = 0;  // a key code, a mouse button id, a gamepad input id; 0 for wheel and object
  int32_t trigger = 0;

  void construct(GxInputType type0, GxInputDevice device0, int32_t inputID0, int32_t trigger0,
                 int32_t deviceID0 = GxInputDeviceID::FIRST_ACTIVE) {
    rt::Object::construct();
    type = type0, device = device0, inputID = inputID0, trigger = trigger0, deviceID = deviceID0;
    destroyed = false;
  }

  virtual void update() {}
  virtual void destroy() { destroyed = true; }
  virtual bool check(GxAction* action) {
    (void)action;
    return false;
  }

 protected:
  bool compareState(int32_t trigger0, int32_t state) const { return GxInputStatus::matches(trigger0, state); }
};

class GxActionInputDigital : public GxActionInput {
  GX_CLASS(GxActionInputDigital, GxActionInput)
 public:
  void construct(GxInputDevice device0, int32_t inputID0, int32_t trigger0,
                 int32_t deviceID0 = GxInputDeviceID::FIRST_ACTIVE) {
    GxActionInput::construct(GxInputType::DIGITAL, device0, inputID0, trigger0, deviceID0);
  }
};

// A key of GxG.keys. A key of NONE never triggers: an unknown or empty key
// name in a saved binding becomes NONE, and "no key in this state" would
// fire with nothing pressed.
class GxActionInputDigitalKeyboard : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalKeyboard, GxActionInputDigital)
 public:
  void construct(int32_t key = 0, int32_t trigger0 = 0) {
    GxActionInputDigital::construct(GxInputDevice::KEYBOARD, key, trigger0);
  }
  bool check(GxAction* action) override;
};

// A button of GxG.mouse: -1 left, -2 middle, -3 right.
class GxActionInputDigitalMouse : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalMouse, GxActionInputDigital)
 public:
  void construct(int32_t buttonID = 0, int32_t trigger0 = 0) {
    GxActionInputDigital::construct(GxInputDevice::MOUSE, buttonID, trigger0);
  }
  bool check(GxAction* action) override;
};

// One direction of GxG.mouse's wheel, as a press state of its own that
// advances at each evaluation.
class GxActionInputDigitalMouseWheel : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalMouseWheel, GxActionInputDigital)
 public:
  void construct(bool positive = true, int32_t trigger0 = 0) {
    GxActionInputDigital::construct(GxInputDevice::MOUSE_WHEEL, 0, trigger0);
    input = rt::New<GxInput>(0);
    sign = positive ? 1 : -1;
  }
  void update() override;
  bool check(GxAction* action) override;

 private:
  rt::Ref<GxInput> input;
  int32_t sign = 1;
};

// A button of a pad of GxG.gamepads, as a press state of its own that
// advances at each evaluation: JUST_PRESSED is measured from the previous
// evaluation, not the previous frame. The pad is chosen at every update: all
// pads, the first active one (released when there is none) or a fixed id
// (unchanged while no pad holds it). A binding on NONE never triggers: an
// unknown or empty saved button name becomes NONE, and "no button just
// pressed" would fire with nothing touched.
class GxActionInputDigitalGamepad : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalGamepad, GxActionInputDigital)
 public:
  void construct(int32_t inputID0 = 0, int32_t trigger0 = 0, int32_t gamepadID = GxInputDeviceID::FIRST_ACTIVE) {
    GxActionInputDigital::construct(GxInputDevice::GAMEPAD, inputID0, trigger0, gamepadID);
    input = rt::New<GxInput>(inputID0);
  }
  void update() override;
  bool check(GxAction* action) override;
  std::string toString() const override;

 private:
  rt::Ref<GxInput> input;
};

// Any object with press-state getters.
class GxActionInputDigitalIGxInput : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalIGxInput, GxActionInputDigital)
 public:
  void construct(rt::Ref<IGxInput> input0 = nullptr, int32_t trigger0 = 0) {
    GxActionInputDigital::construct(GxInputDevice::IGXINPUT_OBJECT, 0, trigger0);
    input = std::move(input0);
  }
  void destroy() override {
    GxActionInputDigital::destroy();
    input = nullptr;
  }
  bool check(GxAction* action) override;

 private:
  rt::Ref<IGxInput> input;
};

}  // namespace gx
