#pragma once
// The gamepad input ids, in declaration order, as one table: the id
// constants, the name maps, the button lists' 38 properties and the
// mappings' display labels all come from it. ANY (-2) and NONE (-1) are not
// in it: they are query ids that no input has. The names are an external
// format (the save stores bindings as them), so names and codes never change.
// Columns: name, code, display label (null: the base table labels nothing).
#define GX_GAMEPAD_INPUT_TABLE(ID_)                                                                         \
  ID_(A, 0, "a") ID_(B, 1, "b") ID_(X, 2, "x") ID_(Y, 3, "y") ID_(LEFT_SHOULDER, 4, "lb")                \
  ID_(RIGHT_SHOULDER, 5, "rb") ID_(BACK, 6, "back") ID_(START, 7, "start")                               \
  ID_(LEFT_STICK_CLICK, 8, "ls-click") ID_(RIGHT_STICK_CLICK, 9, "rs-click") ID_(GUIDE, 10, "guide")     \
  ID_(DPAD_UP, 11, "up") ID_(DPAD_DOWN, 12, "down") ID_(DPAD_LEFT, 13, "left") ID_(DPAD_RIGHT, 14, "right") \
  ID_(LEFT_TRIGGER_BUTTON, 15, "l2-click") ID_(RIGHT_TRIGGER_BUTTON, 16, "r2-click")                     \
  ID_(LEFT_TRIGGER, 17, "lt") ID_(RIGHT_TRIGGER, 18, "rt") ID_(LEFT_ANALOG_STICK, 19, "ls")              \
  ID_(RIGHT_ANALOG_STICK, 20, "rs") ID_(DPAD, 21, "dpad") ID_(TILT_PITCH, 26, nullptr)                   \
  ID_(TILT_ROLL, 27, nullptr) ID_(POINTER_X, 28, nullptr) ID_(POINTER_Y, 29, nullptr)                    \
  ID_(EXTRA_0, 30, nullptr) ID_(EXTRA_1, 31, nullptr) ID_(EXTRA_2, 32, nullptr) ID_(EXTRA_3, 33, nullptr) \
  ID_(LEFT_STICK_DIGITAL_UP, 34, "ls-up") ID_(LEFT_STICK_DIGITAL_RIGHT, 35, "ls-right")                  \
  ID_(LEFT_STICK_DIGITAL_DOWN, 36, "ls-down") ID_(LEFT_STICK_DIGITAL_LEFT, 37, "ls-left")                \
  ID_(RIGHT_STICK_DIGITAL_UP, 38, "rs-up") ID_(RIGHT_STICK_DIGITAL_RIGHT, 39, "rs-right")                \
  ID_(RIGHT_STICK_DIGITAL_DOWN, 40, "rs-down") ID_(RIGHT_STICK_DIGITAL_LEFT, 41, "rs-left")
