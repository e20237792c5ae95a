// The play state in the running game: for every stage, one shipped song in
// free play and in story mode is switched to through the game loop at 120
// updates a second and carried through its intro or countdown, then past its
// first beats; nothing raises and no asset is missing or broken. Then every
// shipped chart generates its notes and arrows, finds or writes its offset
// file in the working copy, and its music starts and stays with the song
// clock for ten seconds in bot play. One shipped song plays in bot play from
// creation to its end and the next screen, and one without input ends in
// game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/game/GxGame.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/data/SongFolder.h"
#include "game/data/TolvaEngineData.h"
#include "game/play/Boyfriend.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Diagnostics.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

using gxtest::GameBaseAccess;

using gametest::MusicBeatStateAccess;

namespace {

using game::PlayState;
using gametest::ClockIn;
using gametest::LanesIn;
using gametest::PlayIn;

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
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    app::bootProgram();
    updateRate = UPDATES_PER_SECOND;
    PlayTest::SetUp();
    game::TolvaEngineData::initSave();
    setSetting("distractions", rt::Value(true));
    setSetting("songPosition", rt::Value(true));
  }
  void TearDown() override {
    PlayTest::TearDown();
    platform::SoundMixer::reset();
  }

  platform::FakeAudioBackend* backend = nullptr;

  // Runs the song's intro (at most 6 s of game time: until the countdown has
  // ended, or the dialogue box is up) and then 2.5 s of song time; the
  // diagnostic lines that tell of an asset that is missing or does not load.
  std::vector<std::string> play(const Shipped& s, bool story) {
    game::songSetup().isStoryMode = story;
    game::songSetup().storyWeek = s.week;
    game::songSetup().storyDifficulty = 1;
    game::Paths::setCurrentLevel("week" + std::to_string(s.week));
    game::songSetup().setSong(game::Song::loadFromJson(s.folder, s.folder));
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
    if (PlayIn::inCutscene(*p)) return true;  // the dialogue box is up: it runs by itself
    return ClockIn::startedCountdown(*p) && PlayIn::startTimer(*p) && PlayIn::startTimer(*p)->finished;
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
      EXPECT_EQ(game::songSetup().curStage, s.stage);
      EXPECT_TRUE(game::PlayStage::boyfriend && game::PlayStage::dad && game::PlayStage::gf);
      EXPECT_TRUE(introOver());
      EXPECT_GE(MusicBeatStateAccess::curBeat(*PlayState::instance), 3);
    }
  }
  gx::GxG::get_state()->destroy();
}

// The week each shipped song plays in (the rest in week 1).
int32_t weekOf(const std::string& folder) {
  for (const Shipped& s : SONGS)
    if (folder == s.folder) return s.week;
  if (folder == "senpai") return 6;
  if (folder == "philly") return 3;
  if (folder == "eggnog") return 5;
  return 1;
}

TEST_F(PlaySmokeTest, EveryShippedChartGeneratesStartsAndStaysInStep) {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  for (const auto& e : fs::directory_iterator("assets/data"))
    if (e.is_directory() && fs::exists(e.path() / (e.path().filename().string() + ".json")))
      folders.push_back(e.path().filename().string());
  std::sort(folders.begin(), folders.end());
  ASSERT_GE(folders.size(), 20u);
  constexpr double STEP_MS = 1000.0 / UPDATES_PER_SECOND;
  // Bot play: the frame update judges the notes, and without a player the
  // song would end in the game-over overlay, which stops the music.
  setSetting("botplay", rt::Value(true));
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    game::songSetup().isStoryMode = false;
    game::songSetup().storyWeek = weekOf(folder);
    game::Paths::setCurrentLevel("week" + std::to_string(game::songSetup().storyWeek));
    game::songSetup().setSong(game::Song::loadFromJson(folder, folder));
    ASSERT_TRUE(game::songSetup().song());
    int32_t charted = 0;
    if (auto* sections = dynamic_cast<rt::Array*>(game::songSetup().song()->get("notes").asObject()))
      for (int32_t i = 0; i < sections->length(); ++i)
        if (auto* sec = dynamic_cast<rt::Record*>(sections->get(i).asObject()))
          if (auto* list = dynamic_cast<rt::Array*>(sec->get("sectionNotes").asObject())) charted += list->length();

    std::vector<std::string> lines = traced([&] {
      gx::GxG::switchState(rt::New<PlayState>());
      frame(STEP_MS);
    });
    rt::Ref<PlayState> state = PlayState::instance;
    ASSERT_TRUE(state && LanesIn::generatedMusic(*state));
    EXPECT_GE(int32_t(LanesIn::unspawnNotes(*state).size()), charted > 0 ? 1 : 0);
    for (size_t i = 1; i < LanesIn::unspawnNotes(*state).size(); ++i)
      EXPECT_LE(LanesIn::unspawnNotes(*state)[i - 1]->strumTime(), LanesIn::unspawnNotes(*state)[i]->strumTime());
    bool offsetFile = false;
    for (const auto& e : fs::directory_iterator(fs::path("assets/data") / game::songFolder(state->curSong())))
      offsetFile = offsetFile || e.path().extension() == ".offset";
    EXPECT_TRUE(offsetFile);
    int found = 0;
    for (const std::string& l : lines)
      found += l.find("Found offset file: ") != std::string::npos || l.find("Offset file not found.") != std::string::npos;
    EXPECT_EQ(found, 1);

    // The countdown has made both rows of arrows; the song starts where its
    // end would start it.
    EXPECT_EQ(game::NoteLanes::strumLineNotes->length, 8);
    game::Conductor::songPosition = 0;
    state->startSong();
    rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
    ASSERT_TRUE(music && music->get_playing());
    EXPECT_GT(ClockIn::songLength(*state), 10000);
    // Ten seconds: the audio and the clock move on together, as the frame
    // update moves the clock; the step check resyncs past 20 ms of drift.
    for (int32_t i = 0; i < 10 * UPDATES_PER_SECOND; ++i) {
      backend->advance(STEP_MS);
      game::Conductor::songPosition += STEP_MS;
      if (i % 12 == 0) frame(STEP_MS);
      else platform::SoundMixer::poll();
      if (std::abs(music->get_time() - game::Conductor::songPosition) > 20) state->resyncVocals();
    }
    EXPECT_TRUE(music->get_playing());
    EXPECT_NEAR(music->get_time(), game::Conductor::songPosition, 20);
    if (rt::fromValue<bool>(game::songSetup().song()->get("needsVoices"))) {
      EXPECT_NEAR(ClockIn::vocals(*state)->get_time(), music->get_time(), 20);
    }
    EXPECT_NEAR(music->get_time(), 10000, 100);
  }
  gx::GxG::get_state()->destroy();
}

// A shipped song through the real program's loop: the fake audio moves with
// the frames, and the song runs from creation until pred holds (at most
// limit seconds); the diagnostic lines written meanwhile.
class PlaySongSmokeTest : public PlaySmokeTest {
 protected:
  template <class P>
  std::vector<std::string> run(const std::string& folder, P pred, int32_t limit) {
    game::songSetup().isStoryMode = false;
    game::songSetup().storyWeek = weekOf(folder);
    game::songSetup().storyDifficulty = 1;
    game::Paths::setCurrentLevel("week" + std::to_string(game::songSetup().storyWeek));
    game::songSetup().setSong(game::Song::loadFromJson(folder, folder));
    return traced([&] {
      gx::GxG::switchState(rt::New<PlayState>());
      for (int32_t i = 0; i < limit * UPDATES_PER_SECOND && !pred(); ++i) {
        backend->advance(1000.0 / UPDATES_PER_SECOND);
        platform::SoundMixer::poll();
        frame(1000.0 / UPDATES_PER_SECOND);
      }
    });
  }
  static std::vector<std::string> missing(const std::vector<std::string>& lines) {
    std::vector<std::string> bad;
    for (const std::string& l : lines)
      if (l.find("There is no") != std::string::npos || l.find("Assets:") != std::string::npos ||
          l.find("Texture atlas") != std::string::npos)
        bad.push_back(l);
    return bad;
  }
};

TEST_F(PlaySongSmokeTest, WithoutInputAShippedSongEndsInGameOver) {
  setSetting("botplay", rt::Value(false));
  presence->calls.clear();
  const std::vector<std::string> lines =
      run("bopeebo", [] { return game::PlayStage::boyfriend && game::PlayStage::boyfriend->stunned(); }, 90);
  EXPECT_EQ(missing(lines), std::vector<std::string>{});
  ASSERT_TRUE(PlayState::instance && game::PlayStage::boyfriend);
  EXPECT_TRUE(game::PlayStage::boyfriend->stunned());
  EXPECT_GE(game::songTallies().misses, 9);
  EXPECT_TRUE(ClockIn::paused(*PlayState::instance));
  EXPECT_FALSE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  ASSERT_FALSE(presence->calls.empty());
  EXPECT_EQ(presence->calls.back().details.rfind("GAME OVER -- Bopeebo", 0), 0u);
  gx::GxG::get_state()->destroy();
}

TEST_F(PlaySongSmokeTest, InBotPlayAShippedSongPlaysToItsEndAndTheNextScreen) {
  setSetting("botplay", rt::Value(true));
  // The default: the song's end opens the results screen over the play state.
  setSetting("scoreScreen", rt::Value(true));
  const std::vector<std::string> lines = run(
      "dadbattle",
      [] {
        const rt::Ref<PlayState>& play = PlayState::instance;
        return play && ClockIn::songStarted(*play) && !PlayIn::canPause(*play);
      },
      60);
  EXPECT_EQ(missing(lines), std::vector<std::string>{});
  ASSERT_TRUE(PlayState::instance);
  EXPECT_TRUE(ClockIn::songStarted(*PlayState::instance));
  EXPECT_FALSE(PlayIn::canPause(*PlayState::instance));  // the end has run
  EXPECT_EQ(game::songTallies().misses, 0);
  EXPECT_GT(game::songTallies().sicks, 0);
  EXPECT_EQ(game::songTallies().goods + game::songTallies().bads + game::songTallies().shits, 0);
  // The results screen comes next, over the finished song.
  auto inResults = [] {
    const gx::GxState* state = GameBaseAccess::_state(*gx::GxG::game).get();
    return state && state->subState && state->subState->classInfo().name() == "game.screens.ResultsScreen";
  };
  traced([&] {
    for (int32_t i = 0; i < 5 * UPDATES_PER_SECOND && !inResults(); ++i) {
      backend->advance(1000.0 / UPDATES_PER_SECOND);
      platform::SoundMixer::poll();
      frame(1000.0 / UPDATES_PER_SECOND);
    }
  });
  EXPECT_TRUE(inResults());
  EXPECT_EQ(GameBaseAccess::_state(*gx::GxG::game).get(), PlayState::instance.get());
  gx::GxG::get_state()->destroy();
}

}  // namespace
