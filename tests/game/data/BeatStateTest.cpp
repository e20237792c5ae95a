// The beat-tracking bases: steps and beats from the song clock, the
// frame-rate cap, the frame counter's rainbow and web pages, by hand and in
// the game's own loop.
#include <cmath>

#include "DataFixture.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/math/GxRect.h"
#include "game/data/Conductor.h"
#include "game/data/MusicBeatState.h"
#include "game/data/MusicBeatSubstate.h"
#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/data/access/MusicBeatSubstateAccess.h"

using gxtest::GameBaseAccess;

using gametest::MusicBeatStateAccess;
using gametest::MusicBeatSubstateAccess;

namespace gametest {

// Logs "step N" and "beat N"; made by class in the game loop, so the log is a static.
class BeatState : public game::MusicBeatState {
  GX_CLASS(BeatState, game::MusicBeatState)
 public:
  static gxtest::Log* log;
  void construct(rt::Ref<gx::TransitionData> in = nullptr) { game::MusicBeatState::construct(std::move(in)); }
  void stepHit() override {
    log->push_back("step " + std::to_string(curStep));
    game::MusicBeatState::stepHit();
  }
  void beatHit() override { log->push_back("beat " + std::to_string(curBeat)); }
};

class BeatSubstate : public game::MusicBeatSubstate {
  GX_CLASS(BeatSubstate, game::MusicBeatSubstate)
 public:
  gxtest::Log* log = nullptr;
  void beatHit() override { log->push_back("sub beat " + std::to_string(curBeat)); }
};

gxtest::Log* BeatState::log = nullptr;
GX_DEFINE_CLASS(BeatState, "test.BeatState") {}
GX_DEFINE_CLASS(BeatSubstate, "test.BeatSubstate") {}

}  // namespace gametest

namespace {

using game::Conductor;
using gametest::BeatState;
using gametest::BeatSubstate;
using gxtest::Log;

class BeatStateTest : public gametest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    BeatState::log = &log;
    state = rt::New<BeatState>();
    sub = rt::New<BeatSubstate>();
    sub->log = &log;
  }
  void TearDown() override {
    state->destroy();
    sub->destroy();
    DataTest::TearDown();
  }
  // Both bases at the song position; returns what they called.
  Log at(double position) {
    log.clear();
    Conductor::songPosition = position;
    state->update(0);
    sub->update(0);
    return log;
  }
  static rt::Ref<rt::Record> entry(int32_t stepTime, double songTime, double bpm) {
    auto e = rt::newRecord();
    e->set("stepTime", rt::Value(stepTime));
    e->set("songTime", rt::Value(songTime));
    e->set("bpm", rt::Value(bpm));
    return e;
  }
  rt::Ref<BeatState> state;
  rt::Ref<BeatSubstate> sub;
};

TEST_F(BeatStateTest, StepsAndBeatsFollowTheSongPosition) {
  EXPECT_EQ(at(2999), (Log{"step 19"}));
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 19);
  EXPECT_EQ(MusicBeatStateAccess::curBeat(*state), 4);
  EXPECT_EQ(MusicBeatStateAccess::lastBeat(*state), 19);
  EXPECT_EQ(MusicBeatSubstateAccess::curBeat(*sub), 4);
  EXPECT_EQ(at(3000), (Log{"step 20", "beat 5", "sub beat 5"}));
  EXPECT_EQ(at(3001), Log{});
  // A count-in: negative steps, nothing called.
  EXPECT_EQ(at(-1), Log{});
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), -1);
  EXPECT_EQ(MusicBeatStateAccess::curBeat(*state), -1);
  EXPECT_EQ(at(-1000), Log{});
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), -7);
  EXPECT_EQ(MusicBeatSubstateAccess::curStep(*sub), -7);
  // Positions no clock should give still give defined steps.
  at(std::nan(""));
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 0);
  at(1e300);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), INT32_MAX);
  Conductor::stepCrochet = 0;
  at(-5);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), INT32_MIN);
}

// A slow frame passes steps: each one is reported in order, with the step
// and beat it is, so no beat is lost; a jump of more than a section (a seek)
// or back reports only the step reached, and a return to 0 nothing.
TEST_F(BeatStateTest, StepsPassedInOneUpdateAreEachReported) {
  at(5 * 150);
  EXPECT_EQ(at(9 * 150), (Log{"step 6", "step 7", "step 8", "beat 2", "step 9", "sub beat 2"}));
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 9);
  EXPECT_EQ(MusicBeatStateAccess::curBeat(*state), 2);
  EXPECT_EQ(MusicBeatStateAccess::lastBeat(*state), 9);
  EXPECT_EQ(MusicBeatSubstateAccess::curStep(*sub), 9);
  EXPECT_EQ(at(6 * 150), (Log{"step 6"}));
  // From a count-in: the positive steps only.
  at(-2 * 150);
  EXPECT_EQ(at(2 * 150), (Log{"step 1", "step 2"}));
  // Sixteen steps are caught up, seventeen are a seek.
  at(4 * 150);
  Log caught = at(20 * 150);
  EXPECT_EQ(caught.size(), 16u + 4u + 4u);  // steps 5 to 20, beats 2 to 5 of the state and the sub-state
  EXPECT_EQ(caught.back(), "sub beat 5");
  EXPECT_EQ(at(37 * 150), (Log{"step 37"}));
  EXPECT_EQ(at(0), Log{});
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 0);
  // The clock's limit is a seek too, not billions of steps.
  at(1e300);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), INT32_MAX);
}

TEST_F(BeatStateTest, TheStateTakesAnEntryAtItsTimeTheSubstateOnlyPastIt) {
  Conductor::bpmChangeMap->push(rt::Value(entry(32, 4000, 180)));
  at(4000);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 32);
  EXPECT_EQ(MusicBeatSubstateAccess::curStep(*sub), 26);  // floor(4000 / 150), from the start
  at(4001);
  EXPECT_EQ(MusicBeatSubstateAccess::curStep(*sub), 32);
  // The floor uses the current step length, not the entry's tempo.
  Conductor::stepCrochet = 100;
  at(4250);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 34);
  // The last entry taken wins; an entry without a time is skipped.
  auto untimed = rt::newRecord();
  untimed->set("stepTime", rt::Value(1000));
  Conductor::bpmChangeMap->push(rt::Value(untimed));
  Conductor::bpmChangeMap->push(rt::Value(5));
  Conductor::bpmChangeMap->push(rt::Value(entry(48, 4200, 120)));
  at(4250);
  EXPECT_EQ(MusicBeatStateAccess::curStep(*state), 48);
}

TEST_F(BeatStateTest, TheRainbowRunsAcrossScreens) {
  installMain();
  setSetting("fpsRain", rt::Value(true));
  Log colours;
  auto run = [&](const rt::Ref<BeatState>& s, int updates) {
    for (int i = 0; i < updates; ++i) {
      log.clear();
      s->update(0);
      colours.insert(colours.end(), log.begin(), log.end());
    }
  };
  run(state, 8 * 7);
  const Log rainbow{"color 9400d3", "color 4b0082", "color 0000ff", "color 00ff00",
                    "color ffff00", "color ff7f00", "color ff0000", "color 9400d3"};
  EXPECT_EQ(colours, rainbow);
  // A new screen goes on from the shared index.
  colours.clear();
  auto next = rt::New<BeatState>();
  run(next, 7);
  EXPECT_EQ(colours, (Log{"color 4b0082"}));
  next->destroy();
  // Off: no colour, whatever the count.
  colours.clear();
  setSetting("fpsRain", rt::Value(false));
  run(state, 20);
  EXPECT_EQ(colours, Log{});
  // An index written out of the table starts it again.
  setSetting("fpsRain", rt::Value(true));
  game::MusicBeatState::currentColor = -3;
  run(state, 1);
  EXPECT_EQ(colours, (Log{"color 9400d3"}));
}

TEST_F(BeatStateTest, TheFrameRateCap) {
  gametest::RecMain& m = installMain();
  struct Row {
    const char* what;
    rt::Value cap;
    Log created, updated;
  };
  const Row rows[] = {
      {"above the update limit", rt::Value(300), {"setFPSCap 300"}, {}},
      {"within it", rt::Value(144), {"setFPSCap 144"}, {}},
      {"absent", rt::Value(), {}, {}},
      {"zero", rt::Value(0), {}, {}},
      {"negative", rt::Value(-30), {}, {}},
      {"not finite", rt::Value(std::nan("")), {}, {}},
      {"text", rt::Value("144"), {}, {}},
  };
  for (const Row& r : rows) {
    if (r.cap.isNull()) removeSetting("fpsCap");
    else setSetting("fpsCap", r.cap);
    auto s = rt::New<BeatState>();
    log.clear();
    s->create();
    EXPECT_EQ(log, r.created) << r.what;
    log.clear();
    s->update(0);
    EXPECT_EQ(log, r.updated) << r.what;
    s->destroy();
  }
  // An update re-applies a cap up to 290 only when the rate in force differs.
  setSetting("fpsCap", rt::Value(144));
  m.fps = 60;
  log.clear();
  state->update(0);
  state->update(0);
  EXPECT_EQ(log, (Log{"setFPSCap 144"}));
  setSetting("fpsCap", rt::Value(300));
  m.fps = 60;
  log.clear();
  state->update(0);
  EXPECT_EQ(log, Log{});
}

TEST_F(BeatStateTest, WithoutTheMainObjectACapRaises) {
  setSetting("fpsCap", rt::Value(120));
  try {
    state->create();
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "The root container's first child is not the main object");
  }
}

TEST_F(BeatStateTest, CreationReportsTheEntryRegion) {
  auto region = rt::New<gx::GxRect>(1.0, 2.0, 3.0, 4.0);
  auto in = rt::New<gx::TransitionData>(std::string("none"), std::nullopt, std::nullopt, nullptr, nullptr, region);
  Log lines;
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  auto s = rt::New<BeatState>(in);
  s->create();
  state->create();  // no entry transition: no line
  rt::setTraceSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(": reg (x: 1 | y: 2 | w: 3 | h: 4)")) << lines[0];
  s->destroy();
}

TEST_F(BeatStateTest, WebPagesGetASchemeWhenTheyLackOne) {
  std::vector<std::string> opened;
  app->urlOpener().setLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const char* url : {"https://a", "http://a", "HTTP://a", "a.com"}) state->fancyOpenURL(url);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a", "http://a", "http://HTTP://a", "http://a.com"}));
}

TEST_F(BeatStateTest, TheGameLoopDrivesTheSteps) {
  gametest::RecMain& m = installMain();
  gxtest::GameOptions o;
  o.record = false;
  o.addToStage = false;
  o.updateRate = 60;
  o.drawRate = 60;
  makeGame(o);
  setSetting("fpsCap", rt::Value(120));  // in the slot the game object bound
  // The game makes its first state by class in its first step.
  gxtest::GameAccess::_initialState(*game) = rt::classValueOf<BeatState>();
  m.addChild(game);
  Conductor::changeBPM(150);  // 100 ms a step
  for (int i = 0; i < 60; ++i) {
    Conductor::songPosition = i * 1000.0 / 60;
    frame(1000.0 / 60);
  }
  Log steps;
  for (const auto& e : log)
    if (e.rfind("step", 0) == 0 || e.rfind("beat", 0) == 0 || e.rfind("set", 0) == 0) steps.push_back(e);
  ASSERT_TRUE(dynamic_cast<BeatState*>(GameBaseAccess::_state(*game).get()));
  EXPECT_EQ(steps.front(), "setFPSCap 120");
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& e) { return e.rfind("step", 0) == 0; }),
            9);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "beat 2"), 1);
  GameBaseAccess::_state(*game)->destroy();
}

}  // namespace
