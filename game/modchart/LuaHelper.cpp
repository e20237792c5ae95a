/*
 * Keeps the process-wide map from name to host function and answers script calls from it. A
 * closure carries just its name, so each call looks the function up afresh and converts arguments
 * in, result out.
 */
#include "game/modchart/LuaHelper.h"

#include <vector>

#include "game/modchart/Convert.h"
#include "runtime/Error.h"

namespace game {

std::unordered_map<std::string, rt::Ref<rt::Function>>& Lua_helper::callbacks() {
  static auto* map = new std::unordered_map<std::string, rt::Ref<rt::Function>>();
  return *map;
}

void Lua_helper::add_callback(platform::LuaState& state, const std::string& name, rt::Ref<rt::Function> function) {
  callbacks()[name] = std::move(function);
  state.pushHostFunction(name);
  state.setGlobal(name);
}

void Lua_helper::remove_callback(platform::LuaState& state, const std::string& name) {
  callbacks().erase(name);
  state.pushNil();
  state.setGlobal(name);
}

int Lua_helper::callback_handler(platform::LuaState& state, std::string_view name) {
  rt::Ref<rt::Function> function;
  {
    auto& map = callbacks();
    auto found = map.find(std::string(name));
    // A closure the script saved before its name was removed still arrives here; it returns no
    // values.
    if (found == map.end()) return 0;
    // The copied reference keeps the function alive if the call removes or replaces its own map
    // entry.
    function = found->second;
  }
  const int count = state.top();
  if (count > MAX_ARGUMENTS) throw rt::Error("> 5 arguments is not supported");
  Convert::Budget budget;
  rt::Value args[MAX_ARGUMENTS];
  for (int i = 0; i < count; ++i) args[i] = Convert::fromLua(state, i + 1, budget);
  const rt::Value result = rt::call(rt::Value(function), rt::Args(args, size_t(count)));
  Convert::Budget out;
  Convert::toLua(state, result, out);
  return 1;
}

}  // namespace game
