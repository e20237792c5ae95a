// Hostile song scripts (the reproducers in tests/corpus/modchart/): each
// is stopped or refused with its line, never crashes, hangs past its limit
// or grows past its memory, and the song goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/lua/LuaState.h"
#include "tests/game/modchart/ModchartFixture.h"

namespace {

using game::ModchartState;

std::string corpusScript(const std::string& file) {
  std::ifstream in("tests/corpus/modchart/" + file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class HostileScriptTest : public gametest::ModchartTest {
 protected:
  size_t linesWith(const std::vector<std::string>& said, const std::string& part) {
    return size_t(std::count_if(said.begin(), said.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

TEST_F(HostileScriptTest, EachReproducerIsStoppedOrRefusedWithItsLine) {
  struct Row {
    const char* file;
    const char* said;  // in exactly one line
    bool dropped;      // the state is gone afterwards
  };
  const Row rows[] = {
      {"lua-gsub-recursion-segv.modchart.lua", nullptr, false},
      {"lua-xpcall-looping-handler-hang.modchart.lua", "hook update stopped: it ran past the limit of 0.5 s", true},
      {"lua-pattern-backtrack-hang.modchart.lua", "hook update stopped: it ran past the limit of 0.5 s", true},
      {"lua-long-library-call.modchart.lua", "stopped: it used more than the 128 MiB a script may have", true},
      {"lua-memory-grows-per-frame.modchart.lua", "hook update stopped: it used more than the 128 MiB", true},
      {"lua-tween-nan-then-negative-escapes-frame.modchart.lua",
       "hook update failed: bad argument #4 (a finite number expected, got nan)", false},
      // the 50-MB text and its copy with the place in front pass the memory limit
      {"lua-error-50MB-text.modchart.lua", "hook update stopped: it used more than the 128 MiB", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    start(corpusScript(r.file));
    std::vector<std::string> said = takeLines();  // a main chunk stopped says so here
    const double before = now;
    for (int i = 0; i < 5; ++i) {
      hook("update", {rt::Value(1.0 / 60)});
      frame(1000.0 / 60);  // the song goes on: nothing raises out of the frame
    }
    EXPECT_LT(now - before, 5 * ModchartState::CALL_SECONDS + 1);
    EXPECT_EQ(!ModchartState::lua, r.dropped);
    if (ModchartState::lua) {
      EXPECT_LE(ModchartState::lua->memoryUsed(), ModchartState::MEMORY_LIMIT);
    }
    host->die();
    for (std::string& line : takeLines()) said.push_back(std::move(line));
    for (const std::string& line : said) EXPECT_LE(line.size(), 600u) << line.substr(0, 600);
    if (r.said) {
      EXPECT_EQ(linesWith(said, r.said), 1u) << testing::PrintToString(said);
    }
  }
}

// A new error text each frame writes the first few distinct lines; the rest
// are counted and told in one line when the script ends.
TEST_F(HostileScriptTest, DistinctErrorsAreBoundedAndRepeatsCounted) {
  start(corpusScript("lua-error-new-text-every-frame.modchart.lua"));
  takeLines();
  for (int i = 0; i < 100; ++i) hook("update", {rt::Value(1.0 / 60)});
  EXPECT_TRUE(ModchartState::lua);
  std::vector<std::string> said = takeLines();
  EXPECT_EQ(said.size(), size_t(ModchartState::MAX_ERROR_LINES));
  EXPECT_EQ(linesWith(said, "hook update failed: "), size_t(ModchartState::MAX_ERROR_LINES));
  host->die();
  said = takeLines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(": 80 more failures were not written"), std::string::npos) << said[0];
  // A long error text is cut in its line, which tells the whole length.
  start("function update() error(string.rep('E', 5e6), 0) end");
  takeLines();
  hook("update", {rt::Value(1.0 / 60)});
  said = takeLines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_LT(said[0].size(), ModchartState::MAX_ERROR_BYTES + 200);
  EXPECT_NE(said[0].find(std::string(ModchartState::MAX_ERROR_BYTES, 'E') + "... (5000000 bytes in all)"),
            std::string::npos);
}

// Tween values the engine would refuse later, in the game loop, are the
// script's own Lua errors and start nothing.
TEST_F(HostileScriptTest, BadTweenValuesAreLuaErrors) {
  start("function cb() end");
  for (const char* call : {"tweenPos('boyfriend', 10, 10, 0/0, 'cb')", "tweenPos('boyfriend', 10, 10, -1, 'cb')",
                           "tweenCameraZoom(1/0, 1, 'cb')", "tweenAngle('dad', 90, 0/0, 'cb')",
                           "tweenFadeIn('dad', 0.5, 1/0, 'cb')"}) {
    SCOPED_TRACE(call);
    ASSERT_EQ(run(std::string("ok, why = pcall(function() ") + call + " end)"), 0);
    EXPECT_EQ(global("ok"), rt::Value(false));
    EXPECT_NE(global("why").asString().find("finite"), std::string::npos) << global("why").asString();
  }
  for (int i = 0; i < 10; ++i) frame(1000.0 / 60);
  EXPECT_TRUE(ModchartState::lua);
}

}  // namespace
