// The song's time through the game loop over the exact fake audio backend:
// a generated 3-minute song kept on the music at every update (60 and 120
// a second), its steps each handled once, the vocals in phase, a stall and a
// pause; a press judged at its own moment between two updates; a replay
// recorded with jittered presses played back under long frames; one end of
// the song while the state goes on updating below the results screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Replay.h"
#include "game/data/Paths.h"
#include "game/play/Note.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/json/JsonReader.h"
#include "tests/game/play/GeneratedSong.h"
#include "tests/game/play/HitFixture.h"
#include "tests/game/play/LoopFixture.h"
#include "tests/game/play/PlayAccess.h"

namespace gametest {

// A play state that counts its step handler's runs per step.
class StepCountState : public game::PlayState {
  GX_CLASS(StepCountState, game::PlayState)
 public:
  std::map<int32_t, int32_t> runs;
  void construct() { game::PlayState::construct(); }
  void stepHit() override {
    ++runs[curStep];
    game::PlayState::stepHit();
  }
};

GX_DEFINE_CLASS(StepCountState, "gametest.StepCountState") { c.constructor<>(); }

// A results screen that stays open.
class OpenResults : public gx::GxSubState {
  GX_CLASS(OpenResults, gx::GxSubState)
 public:
  void construct() { gx::GxSubState::construct(); }
};

GX_DEFINE_CLASS(OpenResults, "game.screens.ResultsScreen") { c.constructor<>(); }

}  // namespace gametest

namespace {

using game::Conductor;
using game::PlayState;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::LanesIn;
using gametest::ScoreIn;

constexpr double STEP_MS = 125;  // 120 bpm

class SongTimeTest : public gametest::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // Key events and the music's positions on the loop's own clock.
    platform::SoundMixer::attach(*app);
    std::filesystem::create_directories(game::Replay::FOLDER);
    setSetting("accuracyMod", rt::Value(0));
    setSetting("botplay", rt::Value(false));
    setSetting("ghost", rt::Value(true));
    setSetting("scoreScreen", rt::Value(false));
    setSetting("frames", rt::Value(10));
    Conductor::recalculateTimings();
    gametest::FakeFreeplay::staticClass();
    game::songSetup().isStoryMode = false;
    game::songSetup().storyDifficulty = 1;
  }

  // One update of ms, the audio and the loop's clock moving together.
  void tickOf(double ms) {
    backend->advance(ms);
    platform::SoundMixer::poll();
    frame(ms);
  }

  // Paused for 200 ms and resumed, as the pause overlay does.
  void pauseAndResume(game::PlayState& play, double frameMs) {
    ClockIn::paused(play) = true;
    PlayIn::clock(play).stall();
    tickOf(frameMs);
    backend->advance(200);
    clock().advance(200);
    play.closeSubState();
  }

  static rt::Ref<gx::GxSound> music() { return gx::GxG::sound->music; }
  // A key event of a lane at a moment of the loop's clock.
  static rt::Ref<platform::KeyboardEvent> timedKey(bool down, int32_t lane, double atMs) {
    rt::Ref<platform::KeyboardEvent> e = keyEvent(down, lane);
    e->setTimeMs(atMs);
    return e;
  }
};

TEST_F(SongTimeTest, ASongKeepsTheMusicsTimeAtEveryUpdate) {
  setSetting("botplay", rt::Value(true));
  gametest::useGeneratedSong(180, 2000);
  for (double rate : {60.0, 120.0}) {
    SCOPED_TRACE(rate);
    const double frameMs = 1000 / rate;
    rt::Ref<gametest::StepCountState> play = rt::New<gametest::StepCountState>();
    game::Paths::setCurrentLevel("week1");
    gx::GxG::switchState(play);
    double worst = 0, worstVocals = 0, last = -1e9;
    int32_t backward = 0, updates = 0;
    double stallAfter = -1, resumeAfter = -1;
    bool stalled = false, resumed = false;
    for (int64_t k = 0; k < int64_t(200 * rate) && !play->left(); ++k) {
      const bool running = ClockIn::songStarted(*play) && music() && music()->get_playing();
      if (running && !stalled && Conductor::songPosition > 60000) {
        // The game stalls for half a second: the audio goes on.
        backend->advance(500);
        clock().advance(500);
        stalled = true;
      } else if (running && !resumed && Conductor::songPosition > 120000) {
        pauseAndResume(*play, frameMs);
        resumed = true;
        resumeAfter = -2;  // measured at the next update
      }
      tickOf(frameMs);
      if (!ClockIn::songStarted(*play) || !music() || !music()->get_playing()) continue;
      const double error = std::abs(Conductor::songPosition - music()->get_time());
      if (stalled && stallAfter < 0) stallAfter = error;
      if (resumeAfter == -2) resumeAfter = error;
      ++updates;
      worst = std::max(worst, error);
      worstVocals = std::max(worstVocals, std::abs(ClockIn::vocals(*play)->get_time() - music()->get_time()));
      if (Conductor::songPosition < last) ++backward;
      last = Conductor::songPosition;
    }
    EXPECT_GT(updates, 170 * rate);
    // The clock moves by the game's whole-ms ticks: at most one ms off (and
    // the rounding of the summed frame times).
    EXPECT_LT(worst, 1.01) << "the clock within 1 ms of the music at every update";
    EXPECT_EQ(backward, 0);
    EXPECT_LE(worstVocals, 1);
    EXPECT_GE(stallAfter, 0);
    EXPECT_LE(stallAfter, 1) << "after the stall";
    EXPECT_GE(resumeAfter, 0);
    EXPECT_LE(resumeAfter, 1) << "after the resume";
    // Every step from the first to the last reached is handled, once.
    const int32_t lastStep = int32_t(last / STEP_MS);
    int32_t twice = 0, skipped = 0;
    for (int32_t step = 1; step < lastStep; ++step) {
      const auto it = play->runs.find(step);
      if (it == play->runs.end()) ++skipped;
      else if (it->second > 1) ++twice;
    }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(skipped, 0);
    gx::GxG::switchState(rt::New<gx::GxState>());
    tickOf(frameMs);
  }
}

// Over an output that mixes in steps and is heard a latency later (as
// OpenAL Soft's): the clock waits at the start until the music is heard and
// the update after a resume lands on the music, so the resume's own resync
// is the song's only one and the position never steps back.
TEST_F(SongTimeTest, OverALatentOutputTheSongStartsAndResumesOnTheMusic) {
  backend->setSteps(platform::FakeAudioBackend::Steps{});
  setSetting("botplay", rt::Value(true));
  gametest::useGeneratedSong(20, 300);
  rt::Ref<gametest::StepCountState> play = rt::New<gametest::StepCountState>();
  game::Paths::setCurrentLevel("week1");
  gx::GxG::switchState(play);
  double last = -1e9, worstAfterStart = 0;
  int32_t backward = 0, updates = 0;
  bool resumed = false;
  for (int32_t k = 0; k < 25 * 120 && !play->left(); ++k) {
    const bool running = ClockIn::songStarted(*play) && music() && music()->get_playing();
    if (running && !resumed && Conductor::songPosition > 10000) {
      pauseAndResume(*play, FRAME_MS);
      resumed = true;
    }
    tickOf(FRAME_MS);
    if (!ClockIn::songStarted(*play) || !music() || !music()->get_playing()) continue;
    ++updates;
    if (Conductor::songPosition < last) ++backward;
    last = Conductor::songPosition;
    if (Conductor::songPosition > 1000 && Conductor::songPosition < 19000)
      worstAfterStart = std::max(worstAfterStart, std::abs(Conductor::songPosition - music()->get_time()));
  }
  EXPECT_GT(updates, 18 * 120);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(backward, 0) << "from the first update of the song";
  EXPECT_EQ(play->clock().resyncs(), 1) << "the resume's, and no other";
  EXPECT_LE(worstAfterStart, 2);
  int32_t twice = 0;
  for (const auto& [step, runs] : play->runs) twice += runs > 1;
  EXPECT_EQ(twice, 0);
  gx::GxG::switchState(rt::New<gx::GxState>());
  tickOf(FRAME_MS);
}

// What each of the player's notes and pieces came to: its rating, or "miss".
using JudgedByLane = std::map<std::pair<double, int32_t>, std::string>;
JudgedByLane judgedByLane(const std::vector<rt::Ref<game::Note>>& notes) {
  JudgedByLane out;
  for (const rt::Ref<game::Note>& n : notes)
    if (n->mustPress()) out[{n->strumTime(), n->noteData()}] = n->wasGoodHit() ? n->rating() : "miss";
  return out;
}

TEST_F(SongTimeTest, APressIsJudgedAtItsOwnMomentBetweenTwoUpdates) {
  gametest::useGeneratedSong(30, 1000);
  const double frameMs = 1000.0 / 60;
  rt::Ref<PlayState> play = start();
  std::vector<rt::Ref<game::Note>> notes;
  for (const rt::Ref<game::Note>& n : LanesIn::unspawnNotes(*play))
    if (!n->isSustainNote()) notes.push_back(n);
  // Each note's press comes this far from it (ms), between two updates;
  // the last is past the window (166 ms) although the update before it
  // still found the note hittable.
  const double pressAt[] = {-120, -40, -7, 0, 3, 15, 64, 140, 170};
  std::map<double, double> expected;  // note time -> offset
  size_t next = 0;
  for (int32_t k = 0; k < 60 * 20 && next < std::size(pressAt); ++k) {
    const double at = notes[next]->strumTime() + pressAt[next];
    if (ClockIn::songStarted(*play) && Conductor::songPosition + frameMs > at) {
      // The loop's clock and the audio pass the press, then the next update.
      const double before = at - Conductor::songPosition;
      const double moment = app->elapsedMs() + before;
      const double heard = music()->get_time() + before;
      backend->advance(frameMs);
      platform::SoundMixer::poll();
      clock().advance(frameMs);
      const int32_t lane = notes[next]->noteData();
      // A tap: down and up between the same two updates.
      stage->dispatchEvent(timedKey(true, lane, moment));
      stage->dispatchEvent(timedKey(false, lane, moment + 2));
      stage->onEnterFrame();
      expected[notes[next]->strumTime()] = heard - notes[next]->strumTime();
      ++next;
      continue;
    }
    tickOf(frameMs);
  }
  ASSERT_EQ(next, std::size(pressAt));
  const rt::Array& saved = *ScoreIn::saveNotes(*play);
  std::map<double, double> recorded;
  for (int32_t i = 0; i < saved.length(); ++i) {
    const rt::Array& e = *saved.get(i).as<rt::Array>();
    if (e.get(1).asNumber() >= 0 && ScoreIn::saveJudge(*play)[size_t(i)] != "miss")
      recorded[e.get(0).asNumber()] = e.get(3).asNumber();
  }
  for (size_t i = 0; i < std::size(pressAt); ++i) {
    SCOPED_TRACE(pressAt[i]);
    const double t = notes[i]->strumTime();
    if (pressAt[i] > 166) {
      EXPECT_EQ(recorded.count(t), 0u) << "a press outside the window is not rated";
      continue;
    }
    ASSERT_EQ(recorded.count(t), 1u);
    EXPECT_NEAR(recorded[t], expected[t], 1);
    EXPECT_NEAR(recorded[t], pressAt[i], 1);
  }
}

TEST_F(SongTimeTest, AReplayRecordedWithJitterPlaysBackTheSameUnderLongFrames) {
  gametest::useGeneratedSong(24, 300);
  std::mt19937 random(6401);
  std::uniform_real_distribution<double> jitter(-30, 30);
  rt::Ref<PlayState> play = start();
  const std::vector<rt::Ref<game::Note>> notes = LanesIn::unspawnNotes(*play);
  const double frameMs = 1000.0 / 120;
  // Presses: within 30 ms of every head but every seventh note (missed),
  // held to the end of its hold and over the pieces' windows.
  struct Press {
    double down, up;
    int32_t lane;
  };
  std::vector<Press> presses;
  for (size_t i = 0; i < notes.size(); ++i) {
    const game::Note& n = *notes[i];
    if (!n.mustPress() || n.isSustainNote() || i % 7 == 3) continue;
    const double down = n.strumTime() + jitter(random) + (i % 11 == 5 ? 120 : 0);
    presses.push_back({down, n.strumTime() + std::max(60.0, n.sustainLength() + 80), n.noteData()});
  }
  size_t down = 0, up = 0;
  std::vector<std::pair<double, Press>> ups;
  for (int32_t k = 0; k < 120 * 40 && !play->left(); ++k) {
    backend->advance(frameMs);
    platform::SoundMixer::poll();
    clock().advance(frameMs);
    const double now = Conductor::songPosition + frameMs;
    for (; down < presses.size() && presses[down].down <= now; ++down)
      stage->dispatchEvent(timedKey(true, presses[down].lane, app->elapsedMs() - (now - presses[down].down)));
    for (; up < down && presses[up].up <= now; ++up)
      stage->dispatchEvent(timedKey(false, presses[up].lane, app->elapsedMs() - (now - presses[up].up)));
    stage->onEnterFrame();
  }
  ASSERT_TRUE(play->left());
  const JudgedByLane recorded = judgedByLane(notes);
  const int32_t score = ScoreIn::songScore(*play);
  const double accuracy = ScoreIn::accuracy(*play);
  const int32_t misses = game::songTallies().misses;
  EXPECT_GT(misses, 3);
  const std::string path = game::songSetup().rep->path();

  std::mt19937 slow(1264);
  std::uniform_real_distribution<double> chance(0, 1), longFrame(100, 300);
  for (double rate : {60.0, 120.0, 240.0}) {
    SCOPED_TRACE(rate);
    game::songSetup().rep = game::Replay::LoadReplay(path);
    game::songSetup().loadRep = true;
    rt::Ref<PlayState> again = start();
    const std::vector<rt::Ref<game::Note>> replayed = LanesIn::unspawnNotes(*again);
    for (int32_t k = 0; k < int32_t(rate) * 40 && !again->left(); ++k)
      tickOf(chance(slow) < 0.02 ? longFrame(slow) : 1000 / rate);
    ASSERT_TRUE(again->left());
    EXPECT_EQ(judgedByLane(replayed), recorded);
    EXPECT_EQ(ScoreIn::songScore(*again), score);
    EXPECT_DOUBLE_EQ(ScoreIn::accuracy(*again), accuracy);
    EXPECT_EQ(game::songTallies().misses, misses);
    game::songSetup().loadRep = false;
  }
}

TEST_F(SongTimeTest, TheSongEndsOnceWhileTheResultsScreenStaysOpen) {
  setSetting("botplay", rt::Value(true));
  setSetting("scoreScreen", rt::Value(true));
  gametest::OpenResults::staticClass();
  gametest::useGeneratedSong(8, 1000);
  rt::Ref<PlayState> play = start();
  const auto replays = [] {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(game::Replay::FOLDER)) n += e.is_regular_file();
    return n;
  };
  const size_t before = replays();
  // The song, then the results screen open for two song lengths.
  const std::vector<std::string> lines = traced([&] {
    for (int32_t k = 0; k < 120 * 26; ++k) tick();
  });
  EXPECT_TRUE(dynamic_cast<gametest::OpenResults*>(play->subState.get()));
  EXPECT_EQ(replays(), before + 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.ends_with("WENT BACK TO FREEPLAY??"); }),
            1);
}

}  // namespace
