// The confined interpreter: the library set, text-only loading, protected
// entries, host functions and the time limit on a test clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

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

// The pattern functions are our own (so the time limit holds inside them):
// they keep the reference rules.
TEST_F(LuaStateTest, ThePatternFunctionsKeepTheirRules) {
  struct Row {
    const char* expr;
    const char* result;
  };
  const Row rows[] = {
      {"string.find('hello world', 'o w')", "5"},
      {"select(2, string.find('hello world', 'o w'))", "7"},
      {"string.find('a.b', '.', 1, true)", "2"},
      {"string.find('abc', 'b', -1)", "nil"},
      {"string.find('abc', '', 10)", "4"},
      {"select(3, string.find('key = value', '(%w+)%s*=%s*(%w+)'))", "key"},
      {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
      {"string.match('2024-05-17', '(%d+)-(%d+)-(%d+)')", "2024"},
      {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
      {"string.match('THE (quick) fox', '%f[%a]%a+', 5)", "quick"},
      {"string.match('hello', '()ll()')", "3"},
      {"string.match('abcabc', '(abc)%1')", "abc"},
      {"string.match('x', '[%]]')", "nil"},
      {"string.match(']', '[]]')", "]"},
      {"string.match('a-b', '[a%-]+')", "a-"},
      {"string.match('aaa', 'a-$')", "aaa"},
      {"string.match('abc', '^b')", "nil"},
      {"string.match('abc', 'c$')", "c"},
      {"(string.gsub('hello world', 'o', '0'))", "hell0 w0rld"},
      {"select(2, string.gsub('hello world', 'o', '0'))", "2"},
      {"(string.gsub('hello', '', '-'))", "-h-e-l-l-o-"},
      {"(string.gsub('abc', '%w', '%0%0'))", "aabbcc"},
      {"(string.gsub('hello world', '(%w+) (%w+)', '%2 %1'))", "world hello"},
      {"(string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 30}))", "Ann is 30"},
      {"(string.gsub('abc', '%w', function(c) return c:upper() end))", "ABC"},
      {"(string.gsub('abc', '%w', function(c) return nil end))", "abc"},
      {"(string.gsub('abc', '%w', 'x', 2))", "xxc"},
      {"(string.gsub('aaa', '^a', 'b'))", "baa"},
      {"(('x'):rep(3):gsub('x', '%%'))", "%%%"},
      {"(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
       "return table.concat(t, ' ') end)()",
       "a1 b2"},
      {"(function() local n = 0 for w in ('one two  three'):gmatch('%a*') do n = n + 1 end return n end)()", "7"},
      {"select(2, pcall(string.find, 'a', '%'))", "malformed pattern (ends with '%')"},
      {"select(2, pcall(string.find, 'a', '[a'))", "malformed pattern (missing ']')"},
      {"select(2, pcall(string.match, 'a', '(a'))", "unfinished capture"},
      {"select(2, pcall(string.match, 'a', 'a)'))", "invalid pattern capture"},
      {"select(2, pcall(string.match, 'a', '%1'))", "invalid capture index"},
      {"select(2, pcall(string.gsub, 'a', 'a', true)):find('string/function/table expected', 1, true) ~= nil",
       "true"},
      {"select(2, pcall(string.gsub, 'a', 'a', function() return {} end))", "invalid replacement value (a table)"},
      {"select(2, pcall(string.match, 'a', string.rep('a*', 300)))", "pattern too complex"},
  };
  for (const Row& r : rows) EXPECT_EQ(eval(r.expr), r.result) << r.expr;
}

// A single library call that would run far past the limit is stopped from
// inside: a pattern that backtracks, and an error handler that loops.
TEST_F(LuaStateTest, TheTimeLimitHoldsInsideLibraryCallsAndErrorHandlers) {
  state->setTimeLimit(0.5);
  const char* const scripts[] = {
      "string.find(string.rep('a', 2000), string.rep('a*', 12) .. 'b')",
      "string.gsub(string.rep('a', 2000), string.rep('a*', 12) .. 'b', '')",
      "for w in string.gmatch(string.rep('a', 2000), string.rep('a*', 12) .. 'b') do end",
      "pcall(string.match, string.rep('a', 2000), string.rep('a-', 12) .. 'b')",
      "xpcall(function() while true do end end, function() while true do end end)",
      "xpcall(function() error('x') end, function() while true do end end)",
      "pcall(xpcall, function() while true do end end, function(e) while true do end end)",
  };
  for (const char* script : scripts) {
    const double before = now;
    EXPECT_NE(run(script).find(LuaState::TIMEOUT_TEXT), std::string::npos) << script;
    EXPECT_TRUE(state->timedOut()) << script;
    EXPECT_LT(now - before, 0.6) << script;
  }
  // An error handler still handles an ordinary error.
  EXPECT_EQ(eval("select(2, xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end))"),
            "handled x");
  EXPECT_EQ(eval("select(2, xpcall(function(a, b) return a + b end, print, 2, 3))"), "5");
}

// Library calls that call back into Lua nest on the C stack: a recursion
// through them is refused long before the stack runs out.
TEST_F(LuaStateTest, RecursionThroughLibraryCallsIsRefused) {
  const char* const scripts[] = {
      "local function g(s) return (s:gsub('.', g)) end return select(2, pcall(g, 'abc'))",
      "local function g() table.sort({1, 2, 3}, function(a, b) g() return a < b end) end return select(2, pcall(g))",
      "local function g() return coroutine.resume(coroutine.create(g)) end return select(2, pcall(g))",
      "local t = setmetatable({}, {__tostring = function(t) return string.format('%s', t) end}) "
      "return select(2, pcall(string.format, '%s', t))",
  };
  for (const char* script : scripts) {
    ASSERT_EQ(state->loadText(script, "=test"), 0) << script;
    ASSERT_EQ(state->call(0, 1), 0) << script;
    const std::string said(state->toText(-1));
    state->pop();
    // A resumed coroutine gives its error back as a value, one level at a time.
    if (std::string(script).find("coroutine") != std::string::npos) {
      EXPECT_EQ(said, "") << script;
      continue;
    }
    EXPECT_NE(said.find("stack overflow"), std::string::npos) << script << ": " << said;
  }
  EXPECT_EQ(eval("pcall(table.sort, {n = 1})"), "true");
}

// Past its memory limit a script gets Lua's memory error, and every later
// instruction stops it; the interpreter never holds more than the limit.
TEST_F(LuaStateTest, TheMemoryLimitStopsAScript) {
  constexpr size_t LIMIT = size_t(16) << 20;
  state->setMemoryLimit(LIMIT);
  EXPECT_EQ(run("local t = {} for i = 1, 1000 do t[i] = ('x'):rep(100) .. i end"), "");
  EXPECT_FALSE(state->outOfMemory());
  const char* const scripts[] = {
      "keep = {} for i = 1, 1e6 do keep[i] = ('y'):rep(4096) .. i end",
      "local s = ('ab'):rep(5e8)",
      "while true do pcall(function() local t = {} for i = 1, 1e7 do t[i] = {} end end) end",
  };
  auto stopped = [](const std::string& said) { return said == "not enough memory" || said == LuaState::MEMORY_TEXT; };
  for (const char* script : scripts) {
    state = rt::New<LuaState>();
    state->setMemoryLimit(LIMIT);
    const std::string said = run(script);
    EXPECT_TRUE(stopped(said)) << script << ": " << said;
    EXPECT_TRUE(state->outOfMemory()) << script;
    EXPECT_LE(state->memoryUsed(), LIMIT) << script;
    const std::string again = run("local n = 1");  // spent
    EXPECT_TRUE(stopped(again)) << script << ": " << again;
  }
}

// One interpreter lives per song script: a closed one must give its heap back,
// or every song played with a script leaves its whole heap mapped.
TEST_F(LuaStateTest, AClosedInterpreterGivesItsHeapBack) {
  auto resident = [] {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, residentPages = 0;
    statm >> pages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
  };
  auto playOne = [this] {
    state = rt::New<LuaState>();
    ASSERT_EQ(run("local t = {} for i = 1, 30000 do t[i] = tostring(i) .. 'x' end"), "");
    state->close();
    state = nullptr;
  };
  for (int i = 0; i < 3; ++i) playOne();
  const long before = resident();
  for (int i = 0; i < 60; ++i) playOne();
  // Each heap holds well over a megabyte; 60 kept would be far past this.
  EXPECT_LT(resident() - before, 24L << 20);
}
