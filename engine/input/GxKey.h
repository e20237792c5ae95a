#pragma once
// Key codes and their names. The names are the texts the game stores its
// key bindings in, so they are an external format: upper case, no spaces.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/GxKeyTable.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"

namespace gx {

class GxKey : public rt::Object {
  GX_CLASS(GxKey, rt::Object)
 public:

  static constexpr int32_t ANY = -2;   // any key, in queries
  static constexpr int32_t NONE = -1;  // no key, in queries
#define GX_KEY_CONSTANT(name_, code_) static constexpr int32_t name_ = code_;
  GX_KEY_TABLE(GX_KEY_CONSTANT)
#undef GX_KEY_CONSTANT

  struct Entry {
    const char* name;
    int32_t code;
  };
  // ANY, then every named key in declaration order (94 entries).
  static const std::vector<Entry>& entries();

  // Name to code, 94 entries in declaration order (ANY first); and its
  // inverse. Built by the start-up sequence.
  static rt::Ref<rt::StringMap> fromStringMap;
  static rt::Ref<rt::IntMap> toStringMap;
  static void initStatics();

  // Case-insensitive over a to z; NONE for a text that names no key.
  static int32_t fromString(const std::string& name);
  // The name, or none for a code without one (NONE included).
  static std::optional<std::string> toString(int32_t code);
  // The same without allocating: null for a code without a name.
  static const char* nameOf(int32_t code);
};

}  // namespace gx
