#pragma once
// The string library's pattern functions (find, match, gmatch, gsub) of our
// own, with Lua 5.1's pattern rules. The interpreter's own ones run to the
// end of a match however long it takes: a pattern that backtracks over a
// long text ran for minutes inside one call, where the count hook never
// looks. These look at a stop check every few thousand steps of a match or
// a plain search, so the time limit holds inside them too.
struct lua_State;

namespace platform::luapatterns {

// Asked every CHECK_STEPS steps; true stops the call, which then raises
// through raise (which never returns).
struct StopCheck {
  bool (*stop)(lua_State* L);
  int (*raise)(lua_State* L);
};

constexpr int CHECK_STEPS = 4096;
// Nested pattern items (captures, expansions) a match may open before it is
// refused as too complex: the match recurses on the C stack.
constexpr int MAX_MATCH_DEPTH = 200;

// Replaces find, match, gmatch and gsub of the "string" table on the stack
// top (the table stays).
void install(lua_State* L, const StopCheck* check);

}  // namespace platform::luapatterns
