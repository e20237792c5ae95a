// The play state in the running game: for every stage, one shipped song in
// free play and in story mode is switched to through the game loop at 120
// updates a second; creation and two seconds of updates raise nothing and
// report no missing or broken asset.
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/data/TolvaEngineData.h"
#include "runtime/Diagnostics.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PlayState;

struct Shipped {
  const char* folder;
  const char* stage;  // the stage it reports
  int32_t week;
};

// One song per stage.
const std::vector<Shipped> SONGS = {
    {"bopeebo", "stage", 1},      {"hollow-chime", "spooky", 7}, {"blammed", "philly", 3},
    {"milf", "limo", 4},          {"cocoa", "mall", 5},           {"winter-horrorland", "mallEvil", 5},
    {"roses", "school", 6},       {"thorns", "schoolEvil", 6},    {"conflict", "split", 1},
    {"static-bloom", "splitStatic", 7}, {"bipolar", "split", 1}};

constexpr int32_t UPDATES_PER_SECOND = 120;

class PlaySmokeTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    app::bootProgram();
    updateRate = UPDATES_PER_SECOND;
    PlayTest::SetUp();
    game::TolvaEngineData::initSave();
    setSetting("distractions", rt::Value(true));
    setSetting("songPosition", rt::Value(true));
  }

  // Plays the song for two seconds of game time; the diagnostic lines that
  // tell of an asset that is missing or does not load.
  std::vector<std::string> play(const Shipped& s, bool story) {
    PlayState::isStoryMode = story;
    PlayState::storyWeek = s.week;
    PlayState::storyDifficulty = 1;
    game::Paths::setCurrentLevel("week" + std::to_string(s.week));
    PlayState::SONG = game::Song::loadFromJson(s.folder, s.folder);
    std::vector<std::string> bad;
    std::vector<std::string> lines = traced([&] {
      gx::GxG::switchState(rt::New<PlayState>());
      for (int32_t i = 0; i < 2 * UPDATES_PER_SECOND; ++i) frame(1000.0 / UPDATES_PER_SECOND);
    });
    for (const std::string& l : lines)
      if (l.find("There is no") != std::string::npos || l.find("Assets:") != std::string::npos ||
          l.find("Texture atlas") != std::string::npos)
        bad.push_back(l);
    return bad;
  }
};

TEST_F(PlaySmokeTest, EveryStageCreatesAndRunsInFreePlayAndStoryMode) {
  for (const Shipped& s : SONGS) {
    for (bool story : {false, true}) {
      SCOPED_TRACE(std::string(s.folder) + (story ? " story" : " free play"));
      const std::vector<std::string> bad = play(s, story);
      EXPECT_EQ(bad, std::vector<std::string>{});
      ASSERT_TRUE(PlayState::instance);
      EXPECT_EQ(gx::GxG::get_state().get(), PlayState::instance.get());
      EXPECT_EQ(PlayState::curStage, s.stage);
      EXPECT_TRUE(PlayState::boyfriend && PlayState::dad && PlayState::gf);
    }
  }
  gx::GxG::get_state()->destroy();
}

}  // namespace
