#pragma once
// The engine's one vocabulary of gamepad inputs: model-independent ids
// (plain int32) and their names. Every model's mapping translates its raw
// control numbers to these ids and back.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/gamepad/GxGamepadInputTable.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"

namespace gx {

class GxGamepadInputID : public rt::Object {
  GX_CLASS(GxGamepadInputID, rt::Object)
 public:
  static constexpr int32_t ANY = -2;   // any input, in status checks
  static constexpr int32_t NONE = -1;  // no input; a failed name lookup
#define GX_GAMEPAD_ID_CONSTANT(name_, code_, label_) static constexpr int32_t name_ = code_;
  GX_GAMEPAD_INPUT_TABLE(GX_GAMEPAD_ID_CONSTANT)
#undef GX_GAMEPAD_ID_CONSTANT

  // Name to id and id to name, 39 entries each in table order (ANY first).
  // Built by the start-up sequence; nothing changes them afterwards.
  static rt::Ref<rt::StringMap> fromStringMap;
  static rt::Ref<rt::IntMap> toStringMap;
  static void initStatics();

  // Upper-cased (ASCII a to z) and looked up exactly; NONE for anything
  // else, a missing name included.
  static int32_t fromString(const std::optional<std::string>& name);
  // The name, or none (NONE, 22 to 25 and every id outside the table).
  static std::optional<std::string> toString(int32_t id);
  // The same without allocating: null for an id without a name.
  static const char* nameOf(int32_t id);
  // The base display label of an id (the mappings' shared table), or null.
  static const char* labelOf(int32_t id);
};

}  // namespace gx
