/*
 * Converts between key names and key codes. Both pairs of maps are filled from entries(): lookup()
 * builds the C++ pair on first use, which fromString and nameOf read, while initStatics builds the
 * reflected pair, which the conversions here do not use.
 */
#include "engine/input/GxKey.h"

#include <unordered_map>

namespace gx {

rt::Ref<rt::StringMap> GxKey::fromStringMap;
rt::Ref<rt::IntMap> GxKey::toStringMap;

namespace {

// The views in byName point at the string literals of the entries table, which live as long as the
// program, so no text is copied.
struct Lookup {
  std::unordered_map<std::string_view, int32_t> byName;
  std::unordered_map<int32_t, const char*> byCode;
};

const Lookup& lookup() {
  static const Lookup l = [] {
    Lookup out;
    for (const auto& e : GxKey::entries()) {
      // emplace keeps the first entry on a repeated key, so the earlier table line would win.
      out.byName.emplace(e.name, e.code);
      out.byCode.emplace(e.code, e.name);
    }
    return out;
  }();
  return l;
}

}  // namespace

const std::vector<GxKey::Entry>& GxKey::entries() {
#define GX_KEY_ENTRY(name_, code_) {#name_, code_},
  static const std::vector<Entry> table = {{"ANY", ANY}, GX_KEY_TABLE(GX_KEY_ENTRY)};
#undef GX_KEY_ENTRY
  return table;
}

void GxKey::initStatics() {
  // A filled fromStringMap marks both maps as built, so later calls keep them.
  if (fromStringMap) return;
  fromStringMap = rt::New<rt::StringMap>();
  toStringMap = rt::New<rt::IntMap>();
  for (const auto& e : entries()) {
    fromStringMap->set(e.name, rt::Value(e.code));
    toStringMap->set(e.code, rt::Value(std::string(e.name)));
  }
}

int32_t GxKey::fromString(const std::string& name) {
  std::string upper = name;
  // Only a to z are changed, whatever the locale: "enter" finds ENTER, and digits stay as they
  // are.
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  const auto& m = lookup().byName;
  auto it = m.find(upper);
  return it == m.end() ? NONE : it->second;
}

const char* GxKey::nameOf(int32_t code) {
  const auto& m = lookup().byCode;
  auto it = m.find(code);
  return it == m.end() ? nullptr : it->second;
}

std::optional<std::string> GxKey::toString(int32_t code) {
  const char* n = nameOf(code);
  if (!n) return std::nullopt;
  return std::string(n);
}

GX_DEFINE_CLASS(GxKey, "gx.input.keyboard.GxKey") {
  c.staticGetter("ANY", [] { return ANY; }).staticGetter("NONE", [] { return NONE; });
#define GX_KEY_STATIC(name_, code_) c.staticGetter(#name_, [] { return code_; });
  GX_KEY_TABLE(GX_KEY_STATIC)
#undef GX_KEY_STATIC
  c.staticField("fromStringMap", &GxKey::fromStringMap)
      .staticField("toStringMap", &GxKey::toStringMap)
      .staticMethod("fromString", &GxKey::fromString)
      .staticMethod("toString", &GxKey::toString);
}

}  // namespace gx
