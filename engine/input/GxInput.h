#pragma once
// One digital input's press state. Events drive it from one side (press,
// release, at event time), the owner's per-step update from the other: a
// just-state set by an event survives exactly one update, so readers during
// that step see it once.
#include "engine/input/GxInputStatus.h"
#include "engine/input/IGxInput.h"

namespace gx {

class GxInput : public rt::Object, public IGxInput {
  GX_CLASS(GxInput, rt::Object)
 public:

  int32_t ID = 0;  // the owner's identity for the input (a key code, a button id, ...)
  int32_t current = GxInputStatus::RELEASED;
  int32_t last = GxInputStatus::RELEASED;  // current after the previous update or before the latest event

  void construct(int32_t id = 0) {
    rt::Object::construct();
    ID = id;
    current = last = GxInputStatus::RELEASED;
  }

  // The per-step advance: a just-state seen by one update becomes the plain one.
  virtual void update() {
    if (last == GxInputStatus::JUST_RELEASED && current == GxInputStatus::JUST_RELEASED)
      current = GxInputStatus::RELEASED;
    else if (last == GxInputStatus::JUST_PRESSED && current == GxInputStatus::JUST_PRESSED)
      current = GxInputStatus::PRESSED;
    last = current;
  }
  void press() {
    last = current;
    current = isPressed() ? GxInputStatus::PRESSED : GxInputStatus::JUST_PRESSED;
  }
  void release() {
    last = current;
    current = isPressed() ? GxInputStatus::JUST_RELEASED : GxInputStatus::RELEASED;
  }
  // Up at once, without a just-released step.
  void reset() { current = last = GxInputStatus::RELEASED; }
  bool hasState(int32_t state) const { return GxInputStatus::matches(state, current); }

  bool get_justReleased() override { return current == GxInputStatus::JUST_RELEASED; }
  bool get_released() override { return current == GxInputStatus::RELEASED || current == GxInputStatus::JUST_RELEASED; }
  bool get_pressed() override { return isPressed(); }
  bool get_justPressed() override { return current == GxInputStatus::JUST_PRESSED; }

 private:
  bool isPressed() const { return current == GxInputStatus::PRESSED || current == GxInputStatus::JUST_PRESSED; }
};

}  // namespace gx
