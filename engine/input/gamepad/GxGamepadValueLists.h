#pragma once
// A pad's pointer and motion values: 0 unless the pad's mapping says the
// model delivers them.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepad;

class GxGamepadPointerValueList : public rt::Object {
  GX_CLASS(GxGamepadPointerValueList, rt::Object)
 public:
  GxGamepad* gamepad = nullptr;
  void construct(GxGamepad* gamepad0 = nullptr) { gamepad = gamepad0; }
  bool get_isSupported() const;
  double get_X() const;
  double get_Y() const;
  double getAxis(int32_t id) const;
};

class GxGamepadMotionValueList : public rt::Object {
  GX_CLASS(GxGamepadMotionValueList, rt::Object)
 public:
  GxGamepad* gamepad = nullptr;
  void construct(GxGamepad* gamepad0 = nullptr) { gamepad = gamepad0; }
  bool get_isSupported() const;
  double get_TILT_PITCH() const;
  double get_TILT_ROLL() const;
  double getAxis(int32_t id) const;
};

}  // namespace gx
