#pragma once
// The binding layer between script calls and host functions. Every host
// function is a Lua global holding a native closure with its name; the one
// call handler finds the function registered last under that name, converts
// the arguments (at most five) and pushes one result.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/lua/LuaState.h"
#include "runtime/Function.h"

namespace game {

class Lua_helper {
 public:
  static constexpr int MAX_ARGUMENTS = 5;

  // Process-wide; never emptied, so a later song's host writes the same
  // names again.
  static std::unordered_map<std::string, rt::Ref<rt::Function>>& callbacks();

  // Call inside a protected entry (setting a global may run _G's metamethods).
  static void add_callback(platform::LuaState& state, const std::string& name, rt::Ref<rt::Function> function);
  static void remove_callback(platform::LuaState& state, const std::string& name);
  // The state's host handler.
  static int callback_handler(platform::LuaState& state, std::string_view name);
};

}  // namespace game
