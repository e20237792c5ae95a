#pragma once
// A pad's analog lists: pad.analog.value.LEFT_STICK_X (processed axis
// values), pad.analog.justMoved.LEFT_STICK and pad.analog.justReleased (a
// stick's axes leaving or coming back into the dead zone).
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepad;

class GxGamepadAnalogStateList : public rt::Object {
  GX_CLASS(GxGamepadAnalogStateList, rt::Object)
 public:
  GxGamepad* gamepad = nullptr;
  int32_t status = 0;

  void construct(int32_t status0 = 0, GxGamepad* gamepad0 = nullptr) {
    status = status0;
    gamepad = gamepad0;
  }
  // The axis button at the raw id has the given state (not the list's).
  bool checkRaw(int32_t rawID, int32_t state) const;
  bool checkX(int32_t id) const;
  bool checkY(int32_t id) const;
  // Both axes reached the status, or one did while the other stays released.
  bool checkXY(int32_t id) const;
  bool get_LEFT_STICK() const;
  bool get_LEFT_STICK_X() const;
  bool get_LEFT_STICK_Y() const;
  bool get_RIGHT_STICK() const;
  bool get_RIGHT_STICK_X() const;
  bool get_RIGHT_STICK_Y() const;
};

class GxGamepadAnalogValueList : public rt::Object {
  GX_CLASS(GxGamepadAnalogValueList, rt::Object)
 public:
  GxGamepad* gamepad = nullptr;

  void construct(GxGamepad* gamepad0 = nullptr) { gamepad = gamepad0; }
  double getAxis(int32_t id) const;
  double getXAxis(int32_t id) const;
  double getYAxis(int32_t id) const;
  double get_LEFT_STICK_X() const;
  double get_LEFT_STICK_Y() const;
  double get_RIGHT_STICK_X() const;
  double get_RIGHT_STICK_Y() const;
  double get_LEFT_TRIGGER() const;
  double get_RIGHT_TRIGGER() const;
  // No pointer-support test here (the pointer list makes one).
  double get_POINTER_X() const;
  double get_POINTER_Y() const;
};

class GxGamepadAnalogList : public rt::Object {
  GX_CLASS(GxGamepadAnalogList, rt::Object)
 public:
  rt::Ref<GxGamepadAnalogValueList> value;
  rt::Ref<GxGamepadAnalogStateList> justMoved;
  rt::Ref<GxGamepadAnalogStateList> justReleased;

  void construct(GxGamepad* gamepad0 = nullptr);
};

}  // namespace gx
