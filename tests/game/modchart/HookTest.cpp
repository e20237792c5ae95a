// Hooks and globals: the silent drop, failing and runaway hooks, metatables
// on _G, the end of the state and the stack's height.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/lua/LuaState.h"
#include "tests/game/modchart/ModchartFixture.h"

namespace {

using game::ModchartState;

class HookTest : public gametest::ModchartTest {
 protected:
  // Counts the lines still held in the fixture. takeLines empties that list, so after such a call
  // only newer lines count.
  size_t linesWith(const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

TEST_F(HookTest, UndefinedHooksAreSilent) {
  // There is no start function here either, so whatever the start itself writes is taken away
  // before the check for silence.
  start("function update(e) seen = e end");
  takeLines();
  // A hook the script never defined answers a status other than 0, yet leaves no line behind.
  for (const char* name : {"beatHit", "stepHit", "playerOneSing", "keyPressed", "playerTwoTurn"})
    EXPECT_NE(hook(name, {rt::Value(1)}), 0);
  EXPECT_EQ(hook("update", {rt::Value(0.25)}), 0);
  EXPECT_EQ(global("seen"), rt::Value(0.25));
  EXPECT_TRUE(takeLines().empty());
}

TEST_F(HookTest, AHookFailingEveryFrameWritesOneLineAndKeepsTheGlobals) {
  // The addition runs before the error, so its effect must survive each failure: 5 plus ten calls
  // gives 15.
  start("x = 5\nfunction update() x = x + 1; error('bad frame') end");
  takeLines();
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(hook("update", {rt::Value(0.1)}), 0);
    frame(1000.0 / 60);
  }
  EXPECT_EQ(linesWith("bad frame"), 1u);
  EXPECT_EQ(linesWith("update"), 1u);
  EXPECT_TRUE(ModchartState::lua);
  EXPECT_EQ(global("x"), rt::Value(15));
}

TEST_F(HookTest, ARunawayHookIsStoppedAtItsLimitAndTheStateDropped) {
  start("function update() while true do end end");
  takeLines();
  // This is the fixture's clock, which moves 1 ms per reading, so the limit is met after a number
  // of readings and not after real time.
  const double before = now;
  hook("update", {rt::Value(0.1)});
  EXPECT_GE(now - before, ModchartState::CALL_SECONDS);
  EXPECT_LT(now - before, ModchartState::CALL_SECONDS + 0.1);
  EXPECT_FALSE(ModchartState::lua);
  EXPECT_EQ(linesWith("0.5 s"), 1u);
  for (int i = 0; i < 3; ++i) frame(1000.0 / 60);
  // With the state gone a call answers 0, unlike an undefined hook in a live state.
  EXPECT_EQ(hook("update", {rt::Value(0.1)}), 0);
  EXPECT_TRUE(global("x").isNull());
}

TEST_F(HookTest, MetatablesOnTheGlobalsCannotBreakReadsAndWrites) {
  start("setmetatable(_G, {__index = function(t, k) error('no ' .. k) end,"
        " __newindex = function(t, k, v) error('read only') end})");
  EXPECT_FALSE(ModchartState::lua);  // the creation's writes fail: the state is dropped with a line
  EXPECT_EQ(linesWith("read only"), 1u);
  // Set from the start hook, the metatable arrives after the creation's own writes, so the state
  // survives this time.
  start("function start() setmetatable(_G, {__index = function(t, k) error('no ' .. k) end,"
        " __newindex = function(t, k, v) error('read only') end}) end");
  ASSERT_TRUE(ModchartState::lua);
  EXPECT_TRUE(global("missing").isNull());
  host->setVar("fresh", rt::Value(4));  // a new global meets __newindex
  EXPECT_TRUE(global("fresh").isNull());
  host->setVar("curBeat", rt::Value(4));  // an existing one does not
  EXPECT_EQ(global("curBeat"), rt::Value(4));
  EXPECT_NE(hook("nothing"), 0);
  EXPECT_TRUE(ModchartState::lua);
}

TEST_F(HookTest, AfterDieEveryCallIsANoOp) {
  start("x = 1\nfunction update() x = x + 1 end");
  host->die();
  EXPECT_FALSE(ModchartState::lua);
  EXPECT_EQ(hook("update", {rt::Value(0.1)}), 0);
  EXPECT_TRUE(global("x").isNull());
  host->setVar("x", rt::Value(3));
  // A second die must be harmless, and the write before it must not bring a state back.
  host->die();
  EXPECT_TRUE(global("x").isNull());
}

TEST_F(HookTest, NoFinalizerCanBeMade) {
  // Finalizers run with the hooks off, so a script gets no way to make one.
  start("ok = pcall(function() local p = newproxy(true) end)");
  EXPECT_EQ(global("ok"), rt::Value(false));
}

TEST_F(HookTest, TheStackKeepsItsHeightOverManyCalls) {
  start("n = 0\nfunction update(e) n = n + 1; return 1, 2, 3 end\nfunction fail() error({}) end");
  rt::Ref<platform::LuaState> l = ModchartState::lua;
  const int height = l->top();
  // Three ways a call can leave values behind: unused results, an undefined name with arguments,
  // and an error value that is a table. One slot lost per call would show as thousands.
  for (int i = 0; i < 10000; ++i) {
    hook("update", {rt::Value(0.1)});
    hook("undefined", {rt::Value(1), rt::Value("two")});
    hook("fail");
  }
  EXPECT_EQ(l->top(), height);
  EXPECT_EQ(global("n"), rt::Value(10000));
}

}  // namespace
