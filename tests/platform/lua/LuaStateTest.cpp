// The confined interpreter: the library set, text-only loading, protected
// entries, host functions and the time limit on a test clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaState.h"
#include "runtime/Error.h"

namespace {

using platform::LuaState;

class LuaStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = 0;
    LuaState::setClock([this] { return now += 0.001; });
    state = rt::New<LuaState>();
  }
  void TearDown() override {
    state = nullptr;
    LuaState::setClock(nullptr);
  }
  // Runs a chunk; gives "" on success, else the error text.
  std::string run(const std::string& code) {
    if (state->loadText(code, "=test") != 0) return text();
    if (state->call(0, 0) != 0) return text();
    return "";
  }
  std::string text() {
    std::string t(state->toText(-1));
    state->pop();
    return t.empty() ? "(error)" : t;
  }
  // The value of an expression as its tostring text.
  std::string eval(const std::string& expr) {
    if (state->loadText("return tostring(" + expr + ")", "=eval") != 0) return "load: " + text();
    if (state->call(0, 1) != 0) return "error: " + text();
    return text();
  }

  double now = 0;
  rt::Ref<LuaState> state;
};

TEST_F(LuaStateTest, OnlyTheConfinedLibrariesExist) {
  for (const char* name : {"io", "package", "require", "debug", "ffi", "jit", "dofile", "loadfile", "load",
                           "loadstring", "newproxy", "os.execute", "os.getenv", "os.remove", "os.exit", "module"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(eval(name), "nil");
  }
  const std::pair<const char*, const char*> working[] = {
      {"string.format('%d-%s', 3, 'x')", "3-x"},
      {"bit.band(12, 10)", "8"},
      {"type(os.clock())", "number"},
      {"type(os.time())", "number"},
      {"type(os.date('%Y'))", "string"},
      {"pcall(error, 'x')", "false"},
      {"coroutine.wrap(function() coroutine.yield(7) end)()", "7"},
      {"type(collectgarbage('count'))", "number"},
      {"math.floor(2.5)", "2"},
      {"table.concat({1, 2}, ',')", "1,2"},
  };
  for (const auto& [expr, expected] : working) {
    SCOPED_TRACE(expr);
    EXPECT_EQ(eval(expr), expected);
  }
  EXPECT_NE(run("collectgarbage()"), "");
  EXPECT_NE(run("collectgarbage('collect')"), "");
  EXPECT_NE(run("collectgarbage('stop')"), "");
}

TEST_F(LuaStateTest, BytecodeNeverLoads) {
  ASSERT_EQ(state->loadText("return string.dump(function() return 1 end)", "=dump"), 0);
  ASSERT_EQ(state->call(0, 1), 0);
  const std::string bytecode(state->toText(-1));
  state->pop();
  ASSERT_FALSE(bytecode.empty());
  EXPECT_NE(state->loadText(bytecode, "=bytecode"), 0);
  EXPECT_EQ(state->top(), 1);  // the error text
}

TEST_F(LuaStateTest, ProtectedRunsCatchMetamethodsAndExceptions) {
  ASSERT_EQ(run("setmetatable(_G, {__index = function(t, k) error('no ' .. k) end})"), "");
  std::string error;
  EXPECT_NE(state->protectedRun([](LuaState& s) { s.getGlobal("missing"); }, &error), 0);
  EXPECT_NE(error.find("no missing"), std::string::npos);
  EXPECT_NE(state->protectedRun([](LuaState&) { throw rt::Error("host broke"); }, &error), 0);
  EXPECT_EQ(error, "host broke");
  EXPECT_EQ(state->top(), 0);
  // Raw reads pass the metatable by.
  EXPECT_EQ(state->protectedRun([](LuaState& s) { s.rawGetGlobal("missing"); }), 0);
}

TEST_F(LuaStateTest, HostFunctionsGetTheirNameAndAnExceptionIsALuaError) {
  state->setHostHandler([](LuaState& s, std::string_view name) -> int {
    if (name == "boom") throw rt::Error("boom failed");
    s.pushText(std::string(name) + ":" + std::to_string(s.top()));
    return 1;
  });
  ASSERT_EQ(state->protectedRun([](LuaState& s) {
    for (const char* n : {"echo", "boom"}) {
      s.pushHostFunction(n);
      s.setGlobal(n);
    }
  }), 0);
  EXPECT_EQ(eval("echo(1, 2)"), "echo:2");
  EXPECT_EQ(eval("select(2, pcall(boom))"), "boom failed");
  // From inside a coroutine the handler sees the coroutine's stack.
  EXPECT_EQ(eval("coroutine.wrap(function() return echo(1, 2, 3) end)()"), "echo:3");
}

TEST_F(LuaStateTest, TheTimeLimitStopsLoopsEvenUnderPcall) {
  state->setTimeLimit(0.5);
  const double before = now;
  EXPECT_EQ(run("while true do end"), LuaState::TIMEOUT_TEXT);
  EXPECT_TRUE(state->timedOut());
  EXPECT_GE(now - before, 0.5);
  EXPECT_LT(now - before, 0.6);
  EXPECT_EQ(run("while true do pcall(function() while true do end end) end"), LuaState::TIMEOUT_TEXT);
  // A coroutine's error comes back with its place in front.
  EXPECT_NE(run("local co = coroutine.wrap(function() while true do end end) co()").find(LuaState::TIMEOUT_TEXT),
            std::string::npos);
  // Each entry gets its own limit: a short one runs.
  EXPECT_EQ(run("local n = 0 for i = 1, 1000 do n = n + i end"), "");
  EXPECT_FALSE(state->timedOut());
}

TEST_F(LuaStateTest, ACloseInsideACallWaitsForTheOutermostReturn) {
  state->setHostHandler([](LuaState& s, std::string_view) -> int {
    s.close();
    EXPECT_TRUE(s.isOpen());
    return 0;
  });
  ASSERT_EQ(state->protectedRun([](LuaState& s) {
    s.pushHostFunction("quit");
    s.setGlobal("quit");
  }), 0);
  EXPECT_EQ(run("quit() local x = 1"), "");
  EXPECT_FALSE(state->isOpen());
  EXPECT_NE(state->protectedRun([](LuaState&) {}), 0);
  EXPECT_EQ(state->top(), 0);
}

TEST_F(LuaStateTest, VersionTexts) {
  EXPECT_EQ(LuaState::luaVersion(), "Lua 5.1");
  EXPECT_EQ(LuaState::jitVersion().rfind("LuaJIT 2.1", 0), 0u);
}

}  // namespace
