#pragma once
// Calls a method by name on an object the play state holds only by name
// (the Lua script, the video player) with the arguments listed.
#include <initializer_list>
#include <string_view>

#include "runtime/Reflect.h"

namespace game {

inline rt::Value callByName(const rt::Ref<rt::Object>& object, std::string_view name,
                            std::initializer_list<rt::Value> args = {}) {
  if (!object) return {};
  return rt::callMethod(rt::Value(object), name, rt::Args(args.begin(), args.size()));
}

}  // namespace game
