// The play state in the running game: for every stage, one shipped song in
// free play and in story mode is switched to through the game loop at 120
// updates a second and carried through its intro or countdown, then past its
// first beats on a stand-in song clock (the music starts with song
// generation); nothing raises and no asset is missing or broken.
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "game/data/Conductor.h"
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

  // Runs the song's intro (at most 6 s of game time: until the countdown has
  // ended, or the dialogue box is up) and then 2.5 s of song time; the
  // diagnostic lines that tell of an asset that is missing or does not load.
  std::vector<std::string> play(const Shipped& s, bool story) {
    PlayState::isStoryMode = story;
    PlayState::storyWeek = s.week;
    PlayState::storyDifficulty = 1;
    game::Paths::setCurrentLevel("week" + std::to_string(s.week));
    PlayState::SONG = game::Song::loadFromJson(s.folder, s.folder);
    std::vector<std::string> bad;
    std::vector<std::string> lines = traced([&] {
      gx::GxG::switchState(rt::New<PlayState>());
      frame(1000.0 / UPDATES_PER_SECOND);
      for (int32_t i = 0; i < 6 * UPDATES_PER_SECOND && !introOver(); ++i) frame(1000.0 / UPDATES_PER_SECOND);
      for (int32_t i = 0; i < 5 * UPDATES_PER_SECOND / 2; ++i) {
        game::Conductor::songPosition = i * 1000.0 / UPDATES_PER_SECOND;
        frame(1000.0 / UPDATES_PER_SECOND);
      }
    });
    for (const std::string& l : lines)
      if (l.find("There is no") != std::string::npos || l.find("Assets:") != std::string::npos ||
          l.find("Texture atlas") != std::string::npos)
        bad.push_back(l);
    return bad;
  }

  static bool introOver() {
    const rt::Ref<PlayState>& p = PlayState::instance;
    if (!p) return false;
    if (p->inCutscene) return true;  // the dialogue box is up: it runs by itself
    return p->startedCountdown && p->startTimer && p->startTimer->finished;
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
      EXPECT_TRUE(introOver());
      EXPECT_GE(PlayState::instance->curBeat, 3);
    }
  }
  gx::GxG::get_state()->destroy();
}

}  // namespace
