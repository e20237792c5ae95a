// Hostile song scripts (the reproducers in tests/corpus/modchart/): each
// is stopped or refused with its line, never crashes, hangs past its limit
// or grows past its memory, and the song goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include <filesystem>

#include <sys/stat.h>

#include "game/data/PlayerNotice.h"
#include "game/modchart/ScriptLines.h"
#include "platform/lua/LuaState.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/modchart/ModchartFixture.h"

namespace {

using game::ModchartState;
using gxtest::GameBaseAccess;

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

// A script whose text does not load (a syntax error, a file of binary
// bytes) is told once in the log and in the message box; with no message
// system the reason waits, as the player's notice, for the menu they land on.
TEST_F(HostileScriptTest, AScriptThatDoesNotLoadIsToldOnceAndTheMenuFollows) {
  struct Row {
    const char* file;
    const char* error;  // the start of the Lua error's text after the script's name
  };
  const Row rows[] = {
      {"lua-syntax-error.modchart.lua", ":3: ')' expected (to close '(' at line 2) near 'end'"},
      {"lua-binary-bytes.modchart.lua", ":2: '=' expected near 'char(26)'"},
  };
  for (bool boxes : {true, false}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.file) + (boxes ? " with message boxes" : " without"));
      os().setAlertsShown(boxes);
      game::PlayerNotice::resetForTests();
      const size_t alerts = os().alerts().size();
      GameBaseAccess::_requestedState(*game) = GameBaseAccess::_state(*game);
      start(corpusScript(r.file));
      EXPECT_FALSE(ModchartState::lua);
      const std::vector<std::string> said = takeLines();
      const std::string failed = "modchart assets/data/mod-test/modchart.lua did not load: assets/data/mod-test/modchart.lua";
      EXPECT_EQ(linesWith(said, failed + r.error), 1u) << testing::PrintToString(said);
      EXPECT_EQ(linesWith(said, "did not load"), 1u);
      EXPECT_EQ(os().alerts().size(), alerts + (boxes ? 1 : 0));
      if (boxes) {
        EXPECT_TRUE(game::PlayerNotice::shown().empty());
      } else {
        ASSERT_EQ(game::PlayerNotice::shown().size(), 1u);
        EXPECT_THAT(game::PlayerNotice::shown()[0].text,
                    testing::StartsWith("The song's script did not load: assets/data/mod-test/modchart.lua" +
                                        std::string(r.error)));
      }
      EXPECT_NE(GameBaseAccess::_requestedState(*game), GameBaseAccess::_state(*game));  // to the menu
    }
  }
  os().setAlertsShown(true);
}

// A script the game refuses itself (compiled code, past the size of a
// script, not a regular file, a link out of the game's folders) is left out:
// one line, the player's notice, no box, and the song goes on without it.
TEST_F(HostileScriptTest, AScriptTheGameRefusesIsLeftOutAndTheSongGoesOn) {
  namespace fs = std::filesystem;
  const fs::path script = songDir() / "modchart.lua";
  struct Row {
    const char* what;
    std::function<void()> make;
    const char* why;
  };
  const Row rows[] = {
      {"bytecode", [&] { std::ofstream(script, std::ios::binary) << corpusScript("lua-bytecode.modchart.lua"); },
       "it is compiled bytecode, not a script's text"},
      {"past 4 MiB",
       [&] {
         std::ofstream(script, std::ios::binary) << "-- a long comment\n";
         fs::resize_file(script, (4u << 20) + 1);
       },
       "it is 4194305 bytes, past the 4194304 a script may have"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(script.c_str(), 0600), 0); }, "it is not a regular file (a pipe, device or socket)"},
      {"a link out", [&] {
         std::ofstream(fs::temp_directory_path() / "gx-outside.lua") << "x = 1";
         fs::create_symlink(fs::temp_directory_path() / "gx-outside.lua", script);
       },
       "the path lies outside assets/ and mods/: assets/data/mod-test/modchart.lua"},
  };
  game::songSetup().setSong(chartOf("Mod Test"));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove(script);
    r.make();
    game::PlayerNotice::resetForTests();
    GameBaseAccess::_requestedState(*game) = GameBaseAccess::_state(*game);
    startOnly();
    EXPECT_FALSE(ModchartState::lua);
    const std::vector<std::string> said = takeLines();
    EXPECT_EQ(linesWith(said, std::string("modchart assets/data/mod-test/modchart.lua is not used: ") + r.why +
                                  "; the song plays without it"),
              1u)
        << testing::PrintToString(said);
    EXPECT_TRUE(os().alerts().empty());
    ASSERT_EQ(game::PlayerNotice::shown().size(), 1u);
    EXPECT_EQ(game::PlayerNotice::shown()[0].text,
              std::string("The song's script is not used: ") + r.why + ". The song plays without it.");
    EXPECT_EQ(GameBaseAccess::_requestedState(*game), GameBaseAccess::_state(*game));  // no switch
    frame(1000.0 / 60);
    EXPECT_EQ(hook("update", {rt::Value(0.1)}), 0);
  }
  fs::remove(script);
  fs::remove(fs::temp_directory_path() / "gx-outside.lua");
}

// Bad arguments to host functions every frame: each kind of line is written
// a few times for the song, the rest counted in one line when it ends.
TEST_F(HostileScriptTest, LinesOfOneKindAreCappedPerSong) {
  start(corpusScript("lua-bad-host-arguments-every-frame.modchart.lua"));
  takeLines();
  for (int i = 0; i < 600; ++i) hook("update", {rt::Value(1.0 / 60)});
  EXPECT_TRUE(ModchartState::lua);
  std::vector<std::string> said = takeLines();
  EXPECT_EQ(said.size(), size_t(game::scriptlines::MAX_PER_KIND));
  EXPECT_EQ(linesWith(said, "return value not supported"), size_t(game::scriptlines::MAX_PER_KIND));
  host->die();
  said = takeLines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], testing::HasSubstr("modchart assets/data/mod-test/modchart.lua: " +
                                          std::to_string(1200 - game::scriptlines::MAX_PER_KIND) +
                                          " more lines \"return value not supported\" were not written"));
  // The next song's script starts its own count.
  start(corpusScript("lua-bad-host-arguments-every-frame.modchart.lua"));
  takeLines();
  hook("update", {rt::Value(1.0 / 60)});
  EXPECT_EQ(linesWith(takeLines(), "return value not supported"), 2u);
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
