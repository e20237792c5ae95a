/*
 * Converts devices and keyboard schemes to and from runtime enumeration values and defines the
 * names of the controls. Both directions rest on order: a C++ kind's number must equal the index
 * of its name in the list given to define, so the two change together.
 */
#include "game/data/ControlEnums.h"

#include "runtime/Numbers.h"

// Same order as the C++ enum, because Controls uses a member's index as the control's number.
GX_DEFINE_CONSTANT_ENUM(game::Control, "game.data.Control", "UP", "LEFT", "RIGHT", "DOWN", "RESET", "ACCEPT", "BACK",
                        "PAUSE", "CHEAT")

namespace game {

namespace {

// The owner is compared by address; without that test a KeyboardScheme of index 0 would read as
// Keys.
const rt::EnumValue* memberOf(const rt::Value& v, const rt::EnumInfo& info) {
  if (!v.isObject()) return nullptr;
  auto* ev = dynamic_cast<const rt::EnumValue*>(v.asObject());
  return ev && ev->owner() == &info ? ev : nullptr;
}

}  // namespace

const rt::EnumInfo& Device::info() {
  static const rt::EnumInfo* i = rt::EnumInfo::define("game.data.Device", {"Keys", "Gamepad"});
  return *i;
}

rt::Value Device::toValue() const {
  if (kind_ == Kind::Keys) return info().at(0);
  return info().create("Gamepad", {rt::Value(id_)});
}

std::optional<Device> Device::fromValue(const rt::Value& v) {
  const rt::EnumValue* ev = memberOf(v, info());
  if (!ev) return std::nullopt;
  if (ev->index() == 0) return keys();
  const auto& p = ev->params();
  // A missing or non-numeric id reads as 0.
  return gamepad(p.empty() ? 0 : rt::toInt32Saturating(p[0].isNumber() ? p[0].asNumber() : 0));
}

const rt::EnumInfo& KeyboardScheme::info() {
  static const rt::EnumInfo* i = rt::EnumInfo::define("game.data.KeyboardScheme", {"Solo", "Duo", "None", "Custom"});
  return *i;
}

rt::Value KeyboardScheme::toValue() const {
  if (kind_ == Kind::Duo) return info().create("Duo", {rt::Value(first_)});
  // Duo has returned above because it carries an argument; the others use their kind as the index.
  return info().at(int32_t(kind_));
}

std::optional<KeyboardScheme> KeyboardScheme::fromValue(const rt::Value& v) {
  const rt::EnumValue* ev = memberOf(v, info());
  if (!ev) return std::nullopt;
  switch (ev->index()) {
    case 0: return solo();
    case 1: {
      const auto& p = ev->params();
      return duo(!p.empty() && p[0].isBool() && p[0].asBool());
    }
    case 2: return none();
    default: return custom();
  }
}

void bootControlEnums() {
  (void)rt::EnumTraits<Control>::info();
  (void)Device::info();
  (void)KeyboardScheme::info();
}

}  // namespace game
