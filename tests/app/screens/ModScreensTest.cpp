// The intro mod's merge and append files where a player sees them, in one
// run of the real program over the shipped mod folder: the appended intro
// line on its beats, the title logo moved by the atlas merge and the prompt
// lit by the atlas append, free play's appended row, and Fresh sung against
// the opponent its chart merge names. Golden pictures of the four screens;
// the mod's files bring no diagnostic line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "game/data/Conductor.h"
#include "game/data/Song.h"
#include "game/play/Character.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/TitleState.h"
#include "runtime/Reflect.h"
#include "tests/app/screens/ScreenText.h"
#include "tests/app/screens/ScreenWalk.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/screens/access/TitleStateAccess.h"

namespace screentest {
namespace modwalk {
namespace {

using gx::GxKey;
using gametest::TitleStateAccess;

int32_t intField(gx::GxBasic& object, const char* field) { return rt::field(rt::Value(&object), field).asInt(); }

game::TitleState* title(gx::GxState* s) { return dynamic_cast<game::TitleState*>(s); }

bool shows(gx::GxState& screen, const std::string& row) {
  const std::string what = "sprite-font row \"" + row + "\"";
  for (const ShownText& t : shownTexts(screen))
    if (t.what == what) return true;
  return false;
}

// Every animation held and the screen stopped for one frame, then drawn.
void picture(Walk& walk, const std::string& golden) {
  walk.then(
          [] {
            holdAnimations(*gx::GxG::get_state());
            gx::GxG::get_state()->set_active(false);
          },
          "hold the screen for " + golden)
      .wait(1)
      .then(
          [golden] {
            expectGolden(golden, capture());
            gx::GxG::get_state()->set_active(true);
          },
          "picture " + golden);
}

class ModScreensTest : public ScreenWalkTest {};

TEST_F(ModScreensTest, EachMergedAndAppendedTextShowsWhereThePlayerLooks) {
  const std::vector<std::string> appended = {"merged in", "by the intro mod"};
  Walk walk;
  // The intro picks one of its lines at random: the appended one is among
  // them and is the one shown here.
  walk.until([](gx::GxState* s) { return title(s) && game::TitleState::initialized; }).then([&walk, appended] {
    game::TitleState* t = title(gx::GxG::get_state().get());
    const auto lines = t->getIntroTextShit();
    EXPECT_NE(std::find(lines.begin(), lines.end(), appended), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<std::string>{"one more line", "from a mod"}),
              lines.end());
    // The game's own lines and the mod's: none is empty, nor one of its two parts.
    for (const auto& line : lines) {
      EXPECT_EQ(line.size(), 2u) << ::testing::PrintToString(line);
      for (const std::string& part : line) EXPECT_FALSE(part.empty()) << ::testing::PrintToString(line);
    }
    // Fresh against the opponent the chart merge names, on every difficulty.
    for (const char* chart : {"fresh-easy", "fresh", "fresh-hard"})
      EXPECT_EQ(game::Song::loadFromJson(chart, "fresh")->get("player2").toString(), "mom") << chart;
    TitleStateAccess::curWacky(*t) = appended;
    walk.audioSpeed = 4;
  });
  walk.until([](gx::GxState* s) { return title(s) && intField(*s, "curBeat") == 11; }).wait(8).then([appended] {
    for (const std::string& part : appended) EXPECT_TRUE(shows(*gx::GxG::get_state(), part)) << part;
  });
  picture(walk, "mod_title_intro");
  walk.until([](gx::GxState* s) { return title(s) && TitleStateAccess::skippedIntro(*title(s)); });
  // The skip's white flash fades out over 4 s.
  walk.then([&walk] { walk.audioSpeed = 1; }).wait(4 * 120 + 30).then([] {
    game::TitleState* t = title(gx::GxG::get_state().get());
    // The logo's frames are 80 px wider, their art at their right; the
    // prompt's frames are the appended four.
    auto logo = TitleStateAccess::logoBl(*t);
    ASSERT_TRUE(logo && logo->frame);
    EXPECT_EQ(logo->frame->offset->x, 80);
    EXPECT_EQ(logo->frame->sourceSize->x, 980);
    auto prompt = TitleStateAccess::titleText(*t);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->numFrames, 4);
  });
  picture(walk, "mod_title");
  walk.then([] {
    gx::GxTransitionableState::defaultTransIn = nullptr;
    gx::GxTransitionableState::defaultTransOut = nullptr;
  });
  walk.press(GxKey::ENTER);
  // Free play, its last row (the appended one) selected.
  walk.until([](gx::GxState* s) { return on<game::MainMenuState>(s) && intField(*s, "curSelected") == 0; })
      .wait(120)
      .press(GxKey::DOWN)
      .wait(ROWS_SETTLE)
      .press(GxKey::ENTER);
  walk.until(onScreen<game::FreeplayState>()).wait(ROWS_SETTLE).press(GxKey::UP);
  walk.until([](gx::GxState* s) { return on<game::FreeplayState>(s) && intField(*s, "curSelected") == 21; })  // the appended row: last
      .wait(ROWS_SETTLE * 2)
      .then([] { EXPECT_TRUE(shows(*gx::GxG::get_state(), "Fresh")); });
  picture(walk, "mod_free_play");
  // Fresh (normal) from that row: the merged chart's opponent sings.
  walk.then([] { gx::GxG::random->set_initialSeed(65); }).press(GxKey::ENTER);
  walk.until([](gx::GxState* s) {
        auto* play = dynamic_cast<game::PlayState*>(s);
        return play && gxtest::Access<game::SongClock>::songStarted(*play);
      })
      .then([] {
        ASSERT_TRUE(game::PlayStage::dad);
        EXPECT_EQ(game::PlayStage::dad->curCharacter(), "mom");
        zoomAtRest(*gx::GxG::get_state());
      });
  picture(walk, "mod_play_fresh");
  play(tree({}), walk);

  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("merge"), std::string::npos) << l;
    EXPECT_EQ(l.find("append"), std::string::npos) << l;
    EXPECT_EQ(l.find("introMod"), std::string::npos) << l;
  }
}

}  // namespace
}  // namespace modwalk
}  // namespace screentest
