/*
 * Runs a game frame by frame against a controlled clock and checks how many update steps a frame
 * takes, in what order the parts are called, and how resets, state switches, lost focus, replay
 * pauses, resizes and quitting change this. The recording parts and signals append short strings
 * to one shared log, which the tests count or compare with an expected list. The usual order is
 * makeGame, then logSignals, then log.clear, so that entries from set-up stay out of the
 * comparison. Timing tests choose the update and draw rates when they make the game, before the
 * first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../GameFixture.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/math/GxRect.h"
#include "engine/system/GxSplash.h"
#include "engine/util/GxSave.h"
#include "platform/display/Event.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

using gxtest::GameBaseAccess;

using gx::GxG;
using gxtest::GameAccess;
using gxtest::GameOptions;
using gxtest::Log;
using rt::Value;

namespace {

class Loop : public gxtest::GameTest {
 protected:
  // One "plugin.update" entry stands for one update step, so clearing the log also restarts this
  // count.
  size_t steps() const { return count("plugin.update"); }
  // The event goes through the stage, so the game's own listeners are exercised as well as its
  // reaction.
  void focus(bool gained) {
    stage->dispatchEvent(rt::New<platform::Event>(gained ? platform::Event::ACTIVATE : platform::Event::DEACTIVATE));
  }
  GameOptions rates(int32_t update, int32_t draw) {
    GameOptions o;
    o.updateRate = update;
    o.drawRate = draw;
    return o;
  }
};

// Logs the scale mode's measure.
class RecScale : public gx::RatioScaleMode {
  GX_CLASS(RecScale, gx::RatioScaleMode)
 public:
  // Borrowed from the fixture and not owned. It must be set before the first measure, because
  // updateGameSize writes straight through it.
  Log* log = nullptr;
  void construct(Log* l = nullptr) {
    gx::RatioScaleMode::construct(false);
    log = l;
  }
  void updateGameSize(int32_t w, int32_t h) override {
    log->push_back("measure " + std::to_string(w) + "x" + std::to_string(h));
    gx::RatioScaleMode::updateGameSize(w, h);
  }
};
GX_DEFINE_CLASS(RecScale, "test.RecScale") {}

// A state that can refuse switches.
class Refusing : public gx::GxState {
  GX_CLASS(Refusing, gx::GxState)
 public:
  bool refuse = false;
  void construct() { gx::GxState::construct(); }
  bool switchTo(rt::Ref<gx::GxState>) override { return !refuse; }
};
GX_DEFINE_CLASS(Refusing, "test.Refusing") {}

}  // namespace

TEST_F(Loop, DeterministicFramesOf20ms) {
  // At 100 updates a second a step is 10 ms, so a 20 ms frame holds two: 3 steps in the first
  // frame and 2 in each of the other 49 give 3 + 98 = 101.
  makeGame(rates(100, 50));
  EXPECT_EQ(stage->get_frameRate(), 50);
  log.clear();
  clock().advance(20);  // the first frame comes 20 ms after set-up
  clock().clearWakeUps();
  app->runFrames(50);
  EXPECT_EQ(steps(), 101u);  // the first frame runs three
  EXPECT_EQ(count("S1.draw"), 50u);
  ASSERT_EQ(clock().wakeUps().size(), 50u);
  // Fifty wake-ups have 49 gaps between them, so first to last is 980 ms exactly; any drift in the
  // frame timer would show here.
  EXPECT_EQ(clock().wakeUps().back() - clock().wakeUps().front(), 49 * 20.0);
}

TEST_F(Loop, TimingTable) {
  struct Row {
    int32_t update, draw;
    bool fixed;
    double timeScale, frameMs;
    size_t steps;
    double elapsed;
  };
  // With a fixed step, elapsed is timeScale / update rate however long the frame took, and
  // timeScale leaves the step count alone. At 120/60 a 40 ms frame is held to 2000 / 60 - 1 = 32.3
  // ms, room for three steps of 8.33 ms; at 120/120 the limit of 15.7 ms has room for one. With a
  // variable step there is one step per frame, and time above 0.1 s is cut before scaling: 500 ms
  // at scale 2 gives 0.2.
  const Row rows[] = {
      {120, 120, true, 1, 8, 1, 1.0 / 120},   {120, 120, true, 1, 9, 1, 1.0 / 120},
      {120, 120, true, 1, 40, 1, 1.0 / 120},  {120, 120, true, 2, 40, 1, 2.0 / 120},
      {120, 60, true, 1, 40, 3, 1.0 / 120},   {60, 60, false, 1, 500, 1, 0.1},
      {60, 60, false, 2, 500, 1, 0.2},        {60, 60, false, 1, 20, 1, 0.02},
  };
  for (const Row& r : rows) {
    // Each row needs a fresh game. The first TearDown closes the SetUp the test framework already
    // ran, and the framework's own TearDown closes the last SetUp, so the calls stay paired.
    TearDown();
    SetUp();
    makeGame(rates(r.update, r.draw));
    GxG::fixedTimestep = r.fixed;
    GxG::timeScale = r.timeScale;
    log.clear();
    frame(r.frameMs);
    EXPECT_EQ(steps(), r.steps) << r.update << "/" << r.draw << " " << r.frameMs;
    EXPECT_DOUBLE_EQ(GxG::elapsed, r.elapsed) << r.update << "/" << r.draw << " " << r.frameMs;
    EXPECT_EQ(count("S1.draw"), 1u);
  }
  // 120/120 keeps one step per frame, however long each frame takes.
  TearDown();
  SetUp();
  makeGame(rates(120, 120));
  log.clear();
  for (double ms : {8.0, 9.0, 40.0, 3.0, 100.0}) {
    size_t before = steps();
    frame(ms);
    // The log is not cleared inside this loop, so the count only grows and the unsigned difference
    // cannot wrap. Zero steps are allowed, as for a very short frame.
    EXPECT_LE(steps() - before, 1u) << ms;
  }
}

TEST_F(Loop, FrameRateSetters) {
  makeGame(rates(120, 120));
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 1000.0 / 120);
  EXPECT_DOUBLE_EQ(GameAccess::_stepSeconds(*game), 1.0 / 120);
  // The limit is two draw frames less 1 ms, here 15.67 ms, just short of two 8.33 ms steps.
  EXPECT_DOUBLE_EQ(GameAccess::_maxAccumulation(*game), 2000.0 / 120 - 1);
  EXPECT_EQ(GxG::set_drawFramerate(30), 30);
  EXPECT_DOUBLE_EQ(GameAccess::_maxAccumulation(*game), 2000.0 / 30 - 1);
  EXPECT_EQ(stage->get_frameRate(), 30);
  GxG::set_updateFramerate(20);
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 50);
  EXPECT_DOUBLE_EQ(GameAccess::_maxAccumulation(*game), 2000.0 / 30 - 1);  // unchanged: above the step
  GxG::set_updateFramerate(10);
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 100);
  // A 100 ms step is longer than the 65.67 ms limit, so the limit rises to one whole step; below
  // that, the stored time could never reach a step.
  EXPECT_DOUBLE_EQ(GameAccess::_maxAccumulation(*game), 100);
  // Rates below 1 count as 1; the setters still return their argument.
  EXPECT_EQ(GxG::set_updateFramerate(0), 0);
  EXPECT_EQ(GxG::updateFramerate, 0);
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 1000);
  Value g = rt::classValueOf<GxG>();
  // Set by name, 0.5 is cut to the integer 0, which the setter returns. The draw rate is then
  // stored as 1, whereas the update rate above was stored as the 0 it was given.
  EXPECT_EQ(rt::setStaticProperty(g, "drawFramerate", Value(0.5)), Value(0));
  EXPECT_EQ(GxG::drawFramerate, 1);
  EXPECT_DOUBLE_EQ(GameAccess::_maxAccumulation(*game), 1999);
  EXPECT_EQ(GxG::set_updateFramerate(-50), -50);
  // The sign drops out: the step is 1000 / 50 = 20 ms.
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 20);
  frame(20);  // no unbounded step count either way
  EXPECT_GE(steps(), 1u);
}

TEST_F(Loop, SetUpOrderBracketsTheFirstCreate) {
  GameOptions o;
  // The game stays off the stage so that logSignals can attach first; adding it to the stage is
  // what runs the start-up.
  o.addToStage = false;
  makeGame(o);
  logSignals();
  platform::Lib::get_current()->addChild(game);
  // The tray centres itself while it is built, before the first reset.
  EXPECT_EQ(log, (Log{"tray.screenCenter", "preGameReset", "bitmap.reset", "input.reset", "sound.destroy(true)",
                      "postGameReset", "cameras.reset", "input.reset", "sound.destroy(false)", "preStateSwitch",
                      "bitmap.clearCache",
                      "preGameStart", "preStateCreate", "S1.create", "postGameStart", "postStateSwitch",
                      "S1.onResize 1280x720", "cameras.resize", "gameResized", "tray.screenCenter"}));
  EXPECT_EQ(count("bitmap.onContext"), 0u);  // the first resize of create restores nothing
}

TEST_F(Loop, UpdateAndDrawOrder) {
  makeGame();
  logSignals();
  log.clear();
  frame(17);
  // Each entry appears once, so this frame ran one step and one draw, with the whole update ahead
  // of the draw.
  EXPECT_EQ(log, (Log{"preUpdate", "input.update", "sound.update", "plugin.update", "S1.update", "cameras.update",
                      "postUpdate", "preDraw", "cameras.lock", "plugin.draw", "S1.draw", "cameras.render",
                      "cameras.unlock", "postDraw"}));
}

TEST_F(Loop, ResetGameRunsInTheNextStep) {
  makeGame();
  logSignals();
  log.clear();
  GxG::resetGame();
  EXPECT_TRUE(log.empty());  // only recorded
  frame(17);
  Log expected{"preGameReset", "bitmap.reset", "input.reset", "sound.destroy(true)", "postGameReset",
               "cameras.reset", "input.reset", "sound.destroy(false)", "preStateSwitch", "S1.destroy",
               "bitmap.clearCache", "preGameStart", "preStateCreate", "S2.create", "postGameStart",
               "postStateSwitch", "preUpdate"};
  // Stops the test on a short log, as the next line would otherwise step past its end. Only the
  // opening entries are compared; the rest of the frame follows "preUpdate".
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(Log(log.begin(), log.begin() + long(expected.size())), expected);
  EXPECT_FALSE(GameBaseAccess::_resetGame(*game));
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "test.RecState");
}

TEST_F(Loop, SwitchOrderAndInactiveOrInvisibleStates) {
  makeGame();
  logSignals();
  rt::Ref<gx::GxCamera> before = GxG::camera;
  auto next = rt::New<gxtest::RecState>();  // S2
  GxG::switchState(next);
  log.clear();
  frame(17);
  Log expected{"cameras.reset", "input.reset", "sound.destroy(false)", "preStateSwitch", "S1.destroy",
               "bitmap.clearCache", "preStateCreate", "S2.create", "postStateSwitch", "preUpdate"};
  EXPECT_EQ(Log(log.begin(), log.begin() + long(expected.size())), expected);
  EXPECT_NE(GxG::camera, before);  // a new default camera
  EXPECT_EQ(GxG::get_state(), next);

  // An inactive state stops the update, even a pending switch; drawing goes on.
  next->active = false;
  GxG::switchState(rt::New<gxtest::RecState>());
  log.clear();
  frame(17);
  EXPECT_EQ(log, (Log{"preDraw", "cameras.lock", "plugin.draw", "S2.draw", "cameras.render", "cameras.unlock",
                      "postDraw"}));
  EXPECT_EQ(GxG::get_state(), next);
  // An invisible (active) state is updated, switched away from, and not drawn.
  next->active = true;
  next->visible = false;
  log.clear();
  // The switch asked for while the state was inactive is still waiting. Requesting the current
  // state cancels it, so the frame below updates S2 and not its replacement.
  GameBaseAccess::_requestedState(*game) = next;  // no switch pending
  frame(17);
  EXPECT_EQ(count("S2.update"), 1u);
  EXPECT_EQ(count("preDraw"), 0u);
}

TEST_F(Loop, SplashFirstThenTheInitialState) {
  GameOptions o;
  o.skipSplash = false;
  makeGame(o);
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "gx.system.GxSplash");
  EXPECT_EQ(gx::GxSplash::nextState, rt::classValueOf<gxtest::RecState>());
  // The flag is turned on once the splash has been chosen, so the reset below goes straight to the
  // initial state.
  EXPECT_TRUE(GameAccess::_skipSplash(*game));
  GxG::resetGame();
  frame(17);
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "test.RecState");
}

TEST_F(Loop, FocusWithAutoPause) {
  makeGame();
  logSignals();
  // The tray has to be active to be updated during the pause, and its entries are the only sign of
  // life checked there.
  game->soundTray->active = true;
  log.clear();
  focus(false);
  EXPECT_EQ(log, (Log{"focusLost", "S1.onFocusLost", "sound.onFocusLost", "input.onFocusLost"}));
  EXPECT_EQ(stage->get_frameRate(), 10);
  log.clear();
  for (int i = 0; i < 5; ++i) frame(1000);  // a long pause
  EXPECT_EQ(log, (Log(5, "tray.update 1000")));  // the tray still slides; no update, no draw
  focus(true);
  EXPECT_EQ(stage->get_frameRate(), 60);
  EXPECT_EQ(count("S1.onFocus"), 1u);
  EXPECT_EQ(count("sound.onFocus"), 1u);
  log.clear();
  frame(16);
  // The five paused seconds must not be made up on return: the reading is 16 ms, not 5016.
  EXPECT_DOUBLE_EQ(GameAccess::_elapsedMS(*game), 16);  // only the time since the last paused frame
  EXPECT_EQ(steps(), 1u);
}

TEST_F(Loop, FocusWithoutAutoPauseKeepsStepping) {
  makeGame();
  logSignals();
  GxG::autoPause = false;
  log.clear();
  focus(false);
  EXPECT_EQ(log, (Log{"focusLost", "S1.onFocusLost"}));
  EXPECT_EQ(stage->get_frameRate(), 60);
  frame(17);
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(count("S1.draw"), 1u);
}

TEST_F(Loop, ReplayPauseAndSingleStep) {
  makeGame();
  GxG::vcr->paused = true;
  log.clear();
  // A paused replay stops drawing as well as updating, so the log stays empty.
  frame(17);
  EXPECT_TRUE(log.empty());
  GxG::vcr->stepRequested = true;
  frame(17);
  // The log is not cleared from here on, so the counts add up: 1 after the requested step, still 1
  // after a paused frame, 2 after the switch.
  EXPECT_EQ(steps(), 1u);
  EXPECT_FALSE(GxG::vcr->stepRequested);
  frame(17);
  EXPECT_EQ(steps(), 1u);
  // A pending switch lets the frame run.
  GxG::switchState(rt::New<gxtest::RecState>());
  frame(17);
  EXPECT_EQ(steps(), 2u);
}

TEST_F(Loop, CreateOffTheStageWaits) {
  GameOptions o;
  o.addToStage = false;
  makeGame(o);
  // Called by hand without a stage, create makes no state and keeps its listener, so the later
  // addChild can still start the game.
  GameAccess::create(*game, Value());
  EXPECT_FALSE(GameBaseAccess::_state(*game));
  EXPECT_TRUE(game->hasEventListener(platform::Event::ADDED_TO_STAGE));
  platform::Lib::get_current()->addChild(game);
  EXPECT_TRUE(GameBaseAccess::_state(*game));
  EXPECT_FALSE(game->hasEventListener(platform::Event::ADDED_TO_STAGE));
}

TEST_F(Loop, SizeZeroTakesTheStageSize) {
  // Replaces the fixture's platform with one whose window is 800 x 600, a size that can only have
  // come from the stage once the options say 0.
  platform::Lib::reset();
  app = platform::Application::createHeadless();
  platform::WindowAttributes a;
  a.width = 800;
  a.height = 600;
  app->createWindow(a);
  stage = platform::Lib::start(app);
  GameOptions o;
  o.width = 0;
  o.height = 0;
  makeGame(o);
  EXPECT_EQ(GxG::width, 800);
  EXPECT_EQ(GxG::height, 600);
  EXPECT_EQ(GxG::initialWidth, 800);
}

TEST_F(Loop, WindowResizeRestoresGraphicsBeforeTheMeasure) {
  makeGame();
  GxG::scaleMode = rt::New<RecScale>(&log);
  logSignals();
  log.clear();
  os().setDrawableSize(800, 600);
  app->runFrame();
  Log expected{"bitmap.onContext", "measure 800x600", "S1.onResize 800x600", "cameras.resize", "gameResized",
               "tray.screenCenter"};
  EXPECT_EQ(Log(log.begin(), log.begin() + long(expected.size())), expected);
  // 1280 x 720 fitted into 800 x 600 scales by 800 / 1280 = 0.625 to a height of 450, which leaves
  // (600 - 450) / 2 = 75 above.
  EXPECT_EQ(game->y, 75);  // the scale mode placed the game object
}

TEST_F(Loop, QuitFlushesSavesFirst) {
  makeGame();
  GxG::save->data->set("volume", Value(0.5));
  bool written = false;
  // Looking for the file inside the exit listener, not after exec returns, proves the save was on
  // disk before this listener ran. Nothing in the test flushes it.
  app->addExitListener(rt::fn([&](rt::Args) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(storage))
      if (e.path().filename() == "gx.sol") written = true;
    return Value();
  }));
  os().queueSimple(platform::OsEvent::Type::Quit);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_TRUE(written);
}
