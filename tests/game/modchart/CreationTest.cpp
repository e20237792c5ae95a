// Creating the host: the script's folder, the globals it publishes, the load
// failure and a main chunk that runs too long.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/game/GxGame.h"
#include "game/data/Conductor.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "platform/lua/LuaState.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/modchart/ModchartFixture.h"

using gxtest::GameBaseAccess;

namespace gametest {

// The main menu the load failure returns to, by its name.
class MenuProbe : public gx::GxState {
  GX_CLASS(MenuProbe, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};

}  // namespace gametest

// Registers the probe under the menu's class name, so that a switch made by that name creates this
// empty state.
GX_DEFINE_CLASS(gametest::MenuProbe, "game.screens.MainMenuState") { c.constructor<>(); }

namespace {

using game::ModchartState;
using game::PlayState;

class CreationTest : public gametest::ModchartTest {
 protected:
  // Asks for MenuProbe's class and discards the result, so that the class is there before a load
  // failure looks it up by name.
  void SetUp() override {
    ModchartTest::SetUp();
    (void)gametest::MenuProbe::staticClass();
  }
  // Uses a separate interpreter to produce compiled code. string.dump returns it as a string,
  // call(0, 1) leaves that one result on top of the stack, and it is copied out before the
  // interpreter goes away. If the code ever ran, it would set the global loaded.
  std::string bytecode() {
    rt::Ref<platform::LuaState> l = rt::New<platform::LuaState>();
    EXPECT_EQ(l->loadText("return string.dump(function() loaded = 1 end)", "=dump"), 0);
    EXPECT_EQ(l->call(0, 1), 0);
    return std::string(l->toText(-1));
  }
};

TEST_F(CreationTest, TheSongNameNamesTheScriptFolder) {
  // Names become lower case and each blank becomes a dash, so two blanks give two dashes. "Dad
  // Battle" and "Philly Nice" do not follow that rule and have folder names of their own.
  const std::pair<const char*, const char*> table[] = {
      {"Dad Battle", "dadbattle"}, {"Philly Nice", "philly"}, {"Philly", "philly"},
      {"Blammed", "blammed"},     {"Two  Blanks", "two--blanks"},
  };
  for (const auto& [song, folder] : table) {
    SCOPED_TRACE(song);
    std::ofstream(songDir(folder) / "modchart.lua") << "function start(s) started = s end";
    game::songSetup().setSong(chartOf(song));
    // startOnly() takes no script text, so the file written above is the one that has to be found.
    // Its start hook receives the folder's name, not the song's title.
    startOnly();
    EXPECT_EQ(global("started"), rt::Value(folder));
  }
}

TEST_F(CreationTest, AFolderNameThatLeavesTheDataFolderLoadsNoScript) {
  std::ofstream(songDir("x") / "modchart.lua") << "function start() started = 1 end";
  for (const char* song : {"../x", "a/b", "", "a\\\\b"}) {  // JSON text: a\\b
    SCOPED_TRACE(song);
    game::songSetup().setSong(chartOf(song));
    startOnly();
    // Such a name counts as a song without a script: there is no interpreter, but also no error
    // box as there is for a script that fails to load.
    EXPECT_FALSE(ModchartState::lua);
    EXPECT_TRUE(os().alerts().empty());
  }
}

TEST_F(CreationTest, TheCreationGlobals) {
  game::Conductor::changeBPM(120);
  // With this setting at 1 the song's own speed, 2.4, is published. Further down the setting is
  // 1.5 and replaces it.
  setSetting("scrollSpeed", rt::Value(1));
  setSetting("downscroll", rt::Value(true));
  game::songSetup().setSong(chartOf("Mod Test"));
  game::songSetup().song()->set("speed", rt::Value(2.4));
  game::songSetup().setSong(game::songSetup().song());  // read again
  start("mainBpm = bpm\nfunction start(song) startBpm = bpm; song = song end");
  // The globals are set after the main chunk and before the start hook, so top-level script code
  // still sees nil where start() sees 120.
  EXPECT_TRUE(global("mainBpm").isNull());
  EXPECT_EQ(global("startBpm"), rt::Value(120));
  // At 120 BPM a beat lasts 60000 / 120 = 500 ms; the value published under this name is a quarter
  // of that, 125.
  EXPECT_EQ(global("crochet"), rt::Value(125));
  EXPECT_EQ(global("scrollspeed"), rt::Value(2.4));
  EXPECT_EQ(global("downscroll"), rt::Value(1));
  EXPECT_EQ(global("strumLine1Visible"), rt::Value(1));
  EXPECT_EQ(global("showOnlyStrums"), rt::Value(0));
  EXPECT_EQ(global("screenWidth"), rt::Value(1280));
  EXPECT_EQ(global("windowHeight"), rt::Value(720));
  EXPECT_EQ(global("strumLineY"), rt::Value(50));
  // A number never compares equal to a Lua boolean.
  ASSERT_EQ(run("isTrue = downscroll == true; isOne = downscroll == 1"), 0);
  EXPECT_EQ(global("isTrue"), rt::Value(false));
  EXPECT_EQ(global("isOne"), rt::Value(true));

  setSetting("scrollSpeed", rt::Value(1.5));
  setSetting("downscroll", rt::Value(false));
  // A new start reads the settings again, so the changed values replace the earlier ones.
  start("");
  EXPECT_EQ(global("scrollspeed"), rt::Value(1.5));
  EXPECT_EQ(global("downscroll"), rt::Value(0));
}

TEST_F(CreationTest, EveryStrumArrowGivesThreeFlooredGlobals) {
  // The values show flooring, not cutting toward zero: 92.7 gives 92, but -3.5 gives -4.
  game::NoteLanes::strumLineNotes->memberAt(0)->x = 92.7;
  game::NoteLanes::strumLineNotes->memberAt(1)->x = -3.5;
  game::NoteLanes::strumLineNotes->memberAt(7)->angle = 12.9;
  start("");
  EXPECT_EQ(global("defaultStrum0X"), rt::Value(92));
  EXPECT_EQ(global("defaultStrum1X"), rt::Value(-4));
  EXPECT_EQ(global("defaultStrum7Angle"), rt::Value(12));
  int32_t found = 0;
  // Goes past the last arrow on purpose: 8 arrows with 3 globals each make 24, and indexes 8 and 9
  // must add nothing.
  for (int i = 0; i < 10; ++i)
    for (const char* axis : {"X", "Y", "Angle"})
      if (!global("defaultStrum" + std::to_string(i) + axis).isNull()) ++found;
  EXPECT_EQ(found, 24);
  // Compares only the end of each line, 13 being the length of the expected text, because
  // something else stands in front of it.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.size() > 13 && l.compare(l.size() - 13, 13, "Adding strum7") == 0;
  }));
}

TEST_F(CreationTest, HostFunctionsReplaceTheScriptsOwnGlobalsOfTheirNames) {
  // The main chunk runs first and the host functions are registered after it, so the script's own
  // setActorX is overwritten and never returns 'mine'.
  start("function setActorX() return 'mine' end");
  ASSERT_EQ(run("r = setActorX(31, 'dad')"), 0);
  EXPECT_TRUE(global("r").isNull());
  EXPECT_EQ(dad->x, 31);
}

TEST_F(CreationTest, ALoadFailureShowsOneBoxAndReturnsToTheMenu) {
  // Three ways to fail. The second one fails because host functions do not exist yet while the
  // main chunk runs.
  const std::pair<const char*, std::string> scripts[] = {
      {"syntax error", "function start( x = 1"},
      {"host function in the main chunk", "setActorX(1, 'dad')"},
      {"error in the main chunk", "error('broken')"},
  };
  for (const auto& [what, script] : scripts) {
    SCOPED_TRACE(what);
    const rt::Ref<gx::GxState> before = GameBaseAccess::_state(*game);
    // Makes the requested state equal to the current one, so that any difference afterwards is a
    // switch asked for by the load failure.
    GameBaseAccess::_requestedState(*game) = before;
    const size_t alerts = os().alerts().size();
    start(script);
    EXPECT_FALSE(ModchartState::lua);
    ASSERT_EQ(os().alerts().size(), alerts + 1);
    EXPECT_EQ(os().alerts().back().first, "Tolva Engine Modcharts");
    EXPECT_EQ(os().alerts().back().second.rfind("LUA COMPILE ERROR:\n", 0), 0u) << os().alerts().back().second;
    // From the second round on the current state is already a MenuProbe, so only the pointer shows
    // that a new one was requested.
    EXPECT_NE(GameBaseAccess::_requestedState(*game).get(), before.get());
    EXPECT_TRUE(dynamic_cast<gametest::MenuProbe*>(GameBaseAccess::_requestedState(*game).get()));
    // After the failure the host object still exists and the game may go on calling it. Without an
    // interpreter, reads give null, hooks give 0, and setVar() and die() must simply return.
    EXPECT_TRUE(global("bpm").isNull());
    EXPECT_EQ(hook("update", {rt::Value(0.1)}), 0);
    host->setVar("curBeat", rt::Value(1));
    host->die();
    EXPECT_EQ(dad->x, 0);
    frame(1000.0 / 60);  // the switch happens; nothing of the script runs
    EXPECT_TRUE(dynamic_cast<gametest::MenuProbe*>(GameBaseAccess::_state(*game).get()));
  }
}

// Real LuaJIT code as the script: refused before the interpreter reads it,
// and the song goes on without it (no box, no switch).
TEST_F(CreationTest, CompiledCodeIsLeftOutWithoutABox) {
  // Starts with no switch pending, so the equality below shows that none was requested.
  GameBaseAccess::_requestedState(*game) = GameBaseAccess::_state(*game);
  start(bytecode());
  EXPECT_FALSE(ModchartState::lua);
  EXPECT_TRUE(os().alerts().empty());
  EXPECT_EQ(GameBaseAccess::_requestedState(*game), GameBaseAccess::_state(*game));
  // The refusal is reported in the log, exactly once.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("is not used: it is compiled bytecode") != std::string::npos; }),
            1);
}

TEST_F(CreationTest, AMainChunkPastItsLimitIsDroppedWithoutABox) {
  GameBaseAccess::_requestedState(*game) = GameBaseAccess::_state(*game);
  const double before = now;
  // Nothing in this script ends the loop, so start() returns only because the host's time limit
  // stops it.
  start("while true do end");
  // The time used must reach the limit but may exceed it by less than 0.1 s.
  EXPECT_GE(now - before, ModchartState::MAIN_CHUNK_SECONDS);
  EXPECT_LT(now - before, ModchartState::MAIN_CHUNK_SECONDS + 0.1);
  EXPECT_FALSE(ModchartState::lua);
  EXPECT_TRUE(os().alerts().empty());
  EXPECT_EQ(GameBaseAccess::_requestedState(*game), GameBaseAccess::_state(*game));
  const auto timedOut = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    // The log line has to name the script and the limit. The "2 s" is literal text, so it must
    // change together with MAIN_CHUNK_SECONDS.
    return l.find("assets/data/mod-test/modchart.lua") != std::string::npos && l.find("2 s") != std::string::npos;
  });
  EXPECT_EQ(timedOut, 1);
  // The song carries on without the script: a frame still runs, and a hook call does nothing and
  // gives 0.
  frame(1000.0 / 60);
  EXPECT_EQ(hook("update", {rt::Value(0.1)}), 0);
}

}  // namespace
