// A song played through the game loop from creation to its end at 120
// updates a second, with the stage's key events arriving between updates
// as a player presses them and the fake audio backend moving with the frames: a
// perfect play, and a play without input that ends in the game-over
// overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Highscore.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/ReplayView.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/json/JsonReader.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/core/access/GxStateAccess.h"
#include "tests/game/play/HitFixture.h"
#include "tests/game/play/LoopFixture.h"
#include "tests/game/play/PlayAccess.h"

using gxtest::GameBaseAccess;
using gxtest::StateAccess;

namespace {

using game::Conductor;
using game::PlayState;
using gametest::ClockIn;
using gametest::LanesIn;
using gametest::ScoreIn;

// The clock moves by whole milliseconds of the game's ticks, 8 or 9 a frame:
// the frame nearest a time is at most 4.5 ms from it.
constexpr double NEAREST_MS = 4.5;

struct ChartNote {
  double time;
  int32_t lane;  // 0-3 the player's, 4-7 the opponent's
  double length;
};

// The chart: 120 bpm (a step is 125 ms), sixteen single player notes 250 ms
// apart from 2 s, the sixth and the thirteenth held for 200 ms (one piece,
// between two heads), and an opponent note between every second pair.
std::vector<ChartNote> chartNotes() {
  std::vector<ChartNote> out;
  for (int32_t i = 0; i < 16; ++i) out.push_back({2000.0 + 250 * i, i % 4, i == 5 || i == 12 ? 200.0 : 0});
  for (int32_t j = 0; j < 8; ++j) out.push_back({2125.0 + 500 * j, 4 + j % 4, 0});
  return out;
}

rt::Ref<rt::Record> chartRecord(const std::vector<ChartNote>& notes) {
  std::ostringstream s;
  s << R"({"song": "Lanternfall", "bpm": 120, "speed": 1, "needsVoices": true, "player1": "bf", "player2": "dad",)"
    << R"( "stage": "stage", "validScore": true, "notes": [)";
  for (int32_t section = 0; section < 4; ++section) {
    s << (section ? "," : "") << R"({"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [)";
    bool first = true;
    for (const ChartNote& n : notes) {
      if (n.time < section * 2000 || n.time >= (section + 1) * 2000) continue;
      s << (first ? "" : ",") << "[" << n.time << "," << n.lane << "," << n.length << "]";
      first = false;
    }
    s << "]}";
  }
  s << "]}";
  return rt::Ref<rt::Record>(platform::JsonReader::parse(s.str()).as<rt::Record>());
}

class PlayThroughTest : public gametest::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    std::filesystem::create_directories(game::Replay::FOLDER);  // inside the test's working copy
    setSetting("accuracyMod", rt::Value(0));
    setSetting("botplay", rt::Value(false));
    setSetting("ghost", rt::Value(true));
    setSetting("scoreScreen", rt::Value(false));
    gametest::FakeFreeplay::staticClass();
    gametest::FakeGameOver::staticClass();
    game::songSetup().setSong(chartRecord(chartNotes()));
    game::songSetup().isStoryMode = false;
    game::songSetup().storyDifficulty = 1;
  }
  // Plays until the music has ended (when the clock passes endAt) and a
  // frame more; a key goes down at the frame nearest each player note and
  // up the frame after it, or after the last piece of a hold.
  void playThrough(PlayState& play, double endAt, bool press, const std::vector<double>* offsets = nullptr) {
    std::vector<ChartNote> notes = chartNotes();
    std::vector<int32_t> state(notes.size(), 0);  // 0 waiting, 1 held, 2 done
    bool ended = false;
    for (int32_t frames = 0; frames < 120 * 20 && !ended; ++frames) {
      const double p = Conductor::songPosition;
      for (size_t i = 0; press && i < notes.size(); ++i) {
        const ChartNote& n = notes[i];
        if (n.lane > 3) continue;
        const double at = n.time + (offsets ? (*offsets)[i] : 0);
        if (state[i] == 0 && std::abs(at - p) <= NEAREST_MS) {
          key(true, n.lane);
          state[i] = 1;
        } else if (state[i] == 1 && p > std::max(at, n.time + n.length)) {
          key(false, n.lane);
          state[i] = 2;
        }
      }
      if (!ClockIn::startingSong(play) && p > endAt) {
        backend->endAll();
        ended = true;
      }
      tick();
    }
    tick();
  }
};

TEST_F(PlayThroughTest, KeysAtEachNoteGiveAPerfectSong) {
  rt::Ref<PlayState> play = start();
  playThrough(*play, 6500, true);
  EXPECT_TRUE(ClockIn::songStarted(*play));
  const int32_t heads = 16, pieces = 2;
  ASSERT_EQ(ScoreIn::saveNotes(*play)->length(), heads + pieces);
  ASSERT_EQ(ScoreIn::saveJudge(*play).size(), size_t(heads + pieces));
  for (int32_t i = 0; i < ScoreIn::saveNotes(*play)->length(); ++i) {
    const rt::Array& e = *ScoreIn::saveNotes(*play)->get(i).as<rt::Array>();
    if (e.get(1).asNumber() != -1) {
      EXPECT_EQ(ScoreIn::saveJudge(*play)[size_t(i)], "sick") << e.get(0).asNumber();
    }
    EXPECT_LE(std::abs(e.get(3).asNumber()), e.get(1).asNumber() == -1 ? 250 : NEAREST_MS);
  }
  EXPECT_EQ(game::songTallies().misses, 0);
  EXPECT_EQ(game::songTallies().sicks, heads);
  EXPECT_EQ(ScoreIn::combo(*play), heads);
  EXPECT_EQ(game::songTallies().highestCombo, heads - 1);  // the combo before the last hit
  EXPECT_DOUBLE_EQ(ScoreIn::accuracy(*play), 100);
  EXPECT_EQ(game::Ratings::GenerateLetterRank(ScoreIn::accuracy(*play)).rfind("(MFC)", 0), 0u);
  EXPECT_EQ(ScoreIn::songScore(*play), 350 * heads);
  EXPECT_EQ(ScoreIn::totalPlayed(*play), heads + pieces);

  // The end: the best score, the replay with every note and piece, free play.
  EXPECT_EQ(game::Highscore::getScore("Lanternfall", 1), 350 * heads);
  ASSERT_TRUE(game::songSetup().rep);
  const std::string path = game::songSetup().rep->path();
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(game::Replay::FOLDER) / path)) << path;
  rt::Ref<game::Replay> saved = game::Replay::LoadReplay(path);
  const game::ReplayView view(saved->replay());
  EXPECT_EQ(view.noteCount(), size_t(heads + pieces));
  EXPECT_EQ(view.judgementCount(), size_t(heads + pieces));
  EXPECT_EQ(view.safeFrames(), 10);
  EXPECT_TRUE(dynamic_cast<gametest::FakeFreeplay*>(GameBaseAccess::_requestedState(*gx::GxG::game).get()));
}

// Each player note's judgement by its time: the recorded ones of a replay,
// or what the notes of a play (kept from before they spawned) were given.
using Judged = std::map<double, std::string>;

Judged judgedIn(const rt::Array& notes, const std::vector<std::string>& judgements) {
  Judged out;
  for (int32_t i = 0; i < notes.length(); ++i)
    out[notes.get(i).as<rt::Array>()->get(0).asNumber()] = judgements[size_t(i)];
  return out;
}

Judged judgedNotes(const std::vector<rt::Ref<game::Note>>& notes) {
  Judged out;
  for (const rt::Ref<game::Note>& n : notes)
    if (n->mustPress()) out[n->strumTime()] = n->wasGoodHit() ? n->rating() : "miss";
  return out;
}

TEST_F(PlayThroughTest, AReplayPlayedBackAtAnyWindowGivesTheRecordedJudgements) {
  setSetting("frames", rt::Value(10));
  Conductor::recalculateTimings();
  // Seeded press times over every window, early and late.
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> spread(-150, 150);
  std::vector<double> offsets;
  for (size_t i = 0; i < chartNotes().size(); ++i) offsets.push_back(spread(random));
  offsets[3] = -220;  // before the window: an empty press, then a miss
  rt::Ref<PlayState> play = start();
  playThrough(*play, 6500, true, &offsets);
  const Judged recorded = judgedIn(*ScoreIn::saveNotes(*play), ScoreIn::saveJudge(*play));

  std::set<std::string> kinds;
  for (const auto& [t, j] : recorded) kinds.insert(j);
  EXPECT_EQ(kinds, (std::set<std::string>{"sick", "good", "bad", "shit", "miss"}));
  const int32_t score = ScoreIn::songScore(*play);
  const game::SongTallies& tallies = game::songTallies();
  const std::vector<int32_t> counters{tallies.sicks, tallies.goods, tallies.bads, tallies.shits, tallies.misses};
  ASSERT_TRUE(game::songSetup().rep);
  const std::string path = game::songSetup().rep->path();

  for (int32_t frames : {5, 10, 20}) {
    SCOPED_TRACE(frames);
    setSetting("frames", rt::Value(frames));
    Conductor::recalculateTimings();
    game::songSetup().rep = game::Replay::LoadReplay(path);
    game::songSetup().loadRep = true;
    rt::Ref<PlayState> again = start();
    EXPECT_EQ(Conductor::safeFrames, 10);  // the replay's window while it plays
    const std::vector<rt::Ref<game::Note>> notes = LanesIn::unspawnNotes(*again);
    playThrough(*again, 6500, false);
    EXPECT_EQ(judgedNotes(notes), recorded);
    EXPECT_EQ(ScoreIn::songScore(*again), score);
    EXPECT_EQ((std::vector<int32_t>{tallies.sicks, tallies.goods, tallies.bads, tallies.shits, tallies.misses}), counters);
    gx::GxG::switchState(rt::New<gx::GxState>());
    tick();
    EXPECT_EQ(Conductor::safeFrames, frames);  // and the player's again after it
    game::songSetup().loadRep = false;
  }
}

TEST_F(PlayThroughTest, WithoutInputTheNinthMissEndsInTheGameOverOverlay) {
  rt::Ref<PlayState> play = start();
  int32_t lastMisses = 0;
  double lastHealth = ScoreIn::health(*play);
  int32_t frameOfNinth = -1;
  for (int32_t frames = 0; frames < 120 * 10; ++frames) {
    tick();
    if (game::songTallies().misses != lastMisses) {
      EXPECT_EQ(game::songTallies().misses, lastMisses + 1);
      EXPECT_NEAR(lastHealth - ScoreIn::health(*play), 0.075 + 0.04, 1e-9) << game::songTallies().misses;
      lastMisses = game::songTallies().misses;
      lastHealth = ScoreIn::health(*play);
      if (game::songTallies().misses == 9) frameOfNinth = frames;
    }
    if (frameOfNinth >= 0) {
      const bool over = dynamic_cast<gametest::FakeGameOver*>(play->subState.get()) ||
                        dynamic_cast<gametest::FakeGameOver*>(StateAccess::_requestedSubState(*play).get());
      EXPECT_EQ(over, frames > frameOfNinth) << frames;
      if (frames > frameOfNinth) break;
    }
  }
  ASSERT_GE(frameOfNinth, 0);
  EXPECT_TRUE(game::PlayStage::boyfriend->stunned());
  EXPECT_FALSE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  EXPECT_FALSE(ClockIn::vocals(*play)->get_playing());
  ASSERT_FALSE(presence->calls.empty());
  EXPECT_EQ(presence->calls.back().details.rfind("GAME OVER -- Lanternfall (Normal) ", 0), 0u);
  const double health = ScoreIn::health(*play);
  for (int32_t frames = 0; frames < 240; ++frames) tick();
  EXPECT_EQ(game::songTallies().misses, 9);  // later notes change nothing
  EXPECT_EQ(ScoreIn::health(*play), health);
}

// The graphics cache as a table: each key with its use count.
std::map<std::string, int32_t> cacheTable() {
  std::map<std::string, int32_t> out;
  const rt::Value cache = rt::field(rt::Value(gx::GxG::bitmap), "_cache");
  for (const auto& [key, graphic] : cache.as<rt::StringMap>()->entries())
    out[key] = graphic.as<gx::GxGraphic>() ? graphic.as<gx::GxGraphic>()->get_useCount() : -1;
  return out;
}

// A song's state left for a plain one: every graphic the song used gives its
// count back, so the cache is as it was before the song (no note skin,
// rating or digit images, solid rectangles or text images left over). The
// ways to leave: played to the end with pop-ups shown (free play follows),
// left in the count-in with every note still waiting to come on, and left
// mid-song after notes passed unplayed.
TEST_F(PlayThroughTest, LeavingASongGivesTheCacheBackAsItWas) {
  enum class Leave { AtTheEnd, InTheCountIn, AfterMisses };
  struct Case {
    const char* name;
    Leave leave;
  };
  for (const Case& c : {Case{"played through", Leave::AtTheEnd}, Case{"left in the count-in", Leave::InTheCountIn},
                        Case{"left after misses", Leave::AfterMisses}}) {
    SCOPED_TRACE(c.name);
    gx::GxG::switchState(rt::New<gx::GxState>());
    tick();
    const std::map<std::string, int32_t> before = cacheTable();
    rt::Ref<PlayState> play = start();
    ASSERT_NE(cacheTable(), before);  // the song's graphics are in
    if (c.leave == Leave::AtTheEnd) {
      playThrough(*play, 6500, true);
      ASSERT_GT(ScoreIn::totalPlayed(*play), 0);
    } else if (c.leave == Leave::InTheCountIn) {
      ASSERT_FALSE(LanesIn::unspawnNotes(*play).empty());
    } else {
      while (ClockIn::startingSong(*play) || Conductor::songPosition < 2300) tick();
      ASSERT_GT(game::songTallies().misses, 0);
    }
    gx::GxG::switchState(rt::New<gx::GxState>());
    tick();
    EXPECT_EQ(cacheTable(), before);
  }
}

}  // namespace
