/*
 * Translates gamepad input ids to names and labels, and names back to ids. One entry table,
 * expanded from the shared input macro, feeds an array indexed by id, a hash map keyed by name and
 * the two runtime maps. The array and the hash map build themselves on first use, while the
 * runtime maps start null and are filled by initStatics.
 */
#include "engine/input/gamepad/GxGamepadInputID.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace gx {

rt::Ref<rt::StringMap> GxGamepadInputID::fromStringMap;
rt::Ref<rt::IntMap> GxGamepadInputID::toStringMap;

namespace {

struct Entry {
  const char* name;
  int32_t code;
  const char* label;
};

#define GX_GAMEPAD_ID_ENTRY(name_, code_, label_) {#name_, code_, label_},
// ANY is added by hand with a null label, so labelOf answers null for it although nameOf gives a
// name.
constexpr Entry kEntries[] = {{"ANY", GxGamepadInputID::ANY, nullptr}, GX_GAMEPAD_INPUT_TABLE(GX_GAMEPAD_ID_ENTRY)};
#undef GX_GAMEPAD_ID_ENTRY

// The highest id in the table, so ids index a small array.
constexpr int32_t kLastID = GxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT;

// Ids are shifted by 2 so that ANY lands in slot 0 and id 0 in slot 2. Slots without an entry stay
// null, so a gap in the ids answers like an id out of range. The fill loop does not check its
// index: kLastID must remain the highest code in the table.
const Entry* entryOf(int32_t id) {
  static const auto byCode = [] {
    std::array<const Entry*, kLastID + 3> out{};  // ANY at 0
    for (const auto& e : kEntries) out[size_t(e.code + 2)] = &e;
    return out;
  }();
  if (id < GxGamepadInputID::ANY || id > kLastID) return nullptr;
  return byCode[size_t(id + 2)];
}

}  // namespace

void GxGamepadInputID::initStatics() {
  // A repeated call keeps the existing maps, so references to them stay valid.
  if (fromStringMap) return;
  fromStringMap = rt::New<rt::StringMap>();
  toStringMap = rt::New<rt::IntMap>();
  for (const auto& e : kEntries) {
    fromStringMap->set(e.name, rt::Value(e.code));
    toStringMap->set(e.code, rt::Value(std::string(e.name)));
  }
}

// Ignores ASCII case, so "start" finds START; an absent or unknown name gives NONE. The map's keys
// are views of string literals, which live as long as the program.
int32_t GxGamepadInputID::fromString(const std::optional<std::string>& name) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, int32_t> out;
    for (const auto& e : kEntries) out.emplace(e.name, e.code);
    return out;
  }();
  if (!name) return NONE;
  std::string upper = *name;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  auto it = byName.find(upper);
  return it == byName.end() ? NONE : it->second;
}

const char* GxGamepadInputID::nameOf(int32_t id) {
  const Entry* e = entryOf(id);
  return e ? e->name : nullptr;
}

const char* GxGamepadInputID::labelOf(int32_t id) {
  const Entry* e = entryOf(id);
  return e ? e->label : nullptr;
}

std::optional<std::string> GxGamepadInputID::toString(int32_t id) {
  const char* n = nameOf(id);
  if (!n) return std::nullopt;
  return std::string(n);
}

GX_DEFINE_CLASS(GxGamepadInputID, "gx.input.gamepad.GxGamepadInputID") {
  c.staticGetter("ANY", [] { return ANY; }).staticGetter("NONE", [] { return NONE; });
#define GX_GAMEPAD_ID_STATIC(name_, code_, label_) c.staticGetter(#name_, [] { return code_; });
  GX_GAMEPAD_INPUT_TABLE(GX_GAMEPAD_ID_STATIC)
#undef GX_GAMEPAD_ID_STATIC
  c.staticField("fromStringMap", &GxGamepadInputID::fromStringMap)
      .staticField("toStringMap", &GxGamepadInputID::toStringMap)
      .staticMethod("fromString", &GxGamepadInputID::fromString)
      .staticMethod("toString", &GxGamepadInputID::toString);
}

}  // namespace gx
