#pragma once
// What the controls are addressed with: the nine controls, the two device
// kinds (the keyboard, or a gamepad of one id) and the keyboard schemes a set
// is told about (kept, never read by a binding). Each is a runtime
// enumeration, found by name; a value without arguments is the enumeration's
// shared member, `Gamepad(id)` and `Duo(bool)` are made on demand and
// compare by value.
#include <cstdint>
#include <optional>

#include "runtime/Enum.h"

namespace game {

enum class Control { UP, LEFT, RIGHT, DOWN, RESET, ACCEPT, BACK, PAUSE, CHEAT };
constexpr int32_t kControlCount = 9;

class Device {
 public:
  enum class Kind { Keys, Gamepad };
  static Device keys() { return Device(Kind::Keys, 0); }
  static Device gamepad(int32_t id) { return Device(Kind::Gamepad, id); }

  Kind kind() const { return kind_; }
  int32_t id() const { return id_; }  // the gamepad's id; 0 for Keys
  bool operator==(const Device&) const = default;

  rt::Value toValue() const;
  // Null for anything that is not one of this enumeration's values.
  static std::optional<Device> fromValue(const rt::Value& v);
  static const rt::EnumInfo& info();

 private:
  Device(Kind k, int32_t id) : kind_(k), id_(id) {}
  Kind kind_;
  int32_t id_;
};

class KeyboardScheme {
 public:
  enum class Kind { Solo, Duo, None, Custom };
  static KeyboardScheme solo() { return KeyboardScheme(Kind::Solo, false); }
  static KeyboardScheme duo(bool first) { return KeyboardScheme(Kind::Duo, first); }
  static KeyboardScheme none() { return KeyboardScheme(Kind::None, false); }
  static KeyboardScheme custom() { return KeyboardScheme(Kind::Custom, false); }

  Kind kind() const { return kind_; }
  bool first() const { return first_; }  // Duo's argument
  bool operator==(const KeyboardScheme&) const = default;

  rt::Value toValue() const;
  static std::optional<KeyboardScheme> fromValue(const rt::Value& v);
  static const rt::EnumInfo& info();

 private:
  KeyboardScheme(Kind k, bool first) : kind_(k), first_(first) {}
  Kind kind_;
  bool first_;
};

// Makes the shared members (start-up).
void bootControlEnums();

}  // namespace game

GX_DECLARE_ENUM(game::Control)
