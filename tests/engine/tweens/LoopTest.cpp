// Tweens in the real game loop: the global manager made by the plugin front
// end runs after the timers, and a state switch clears every tween.
#include <gtest/gtest.h>

#include "../core/GameFixture.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/VarTween.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "runtime/Record.h"

using gx::GxG;
using gx::GxTween;
using rt::Value;

namespace {

class TweenLoop : public gxtest::GameTest {
 protected:
  // The base fixture comes up first and the tweens after it; TearDown undoes them in the opposite
  // order.
  void SetUp() override {
    gxtest::GameTest::SetUp();
    gx::bootTweens();
  }
  void TearDown() override {
    gx::resetTweens();
    gxtest::GameTest::TearDown();
  }
  // The function holds this and the entry pointer, so it must not be called once the fixture is
  // gone.
  Value logEntry(const char* entry) {
    return Value(rt::fn([this, entry](rt::Args) {
      log.push_back(entry);
      return Value();
    }));
  }
};

TEST_F(TweenLoop, TimersThenTweensAndASwitchClearsEveryTween) {
  makeGame();
  ASSERT_TRUE(GxTween::globalManager);
  ASSERT_GE(GxG::plugins->list.size(), 2u);
  // Second place in the plugin list goes with the order checked below, where the timer logs before
  // the tweens.
  EXPECT_EQ(GxG::plugins->list[1], rt::Ref<gx::GxBasic>(GxTween::globalManager));
  frame(17);

  auto options = rt::newRecord();
  options->set("onUpdate", logEntry("tween"));
  GxTween::num(0, 1, 10, options);
  auto persistent = rt::newRecord();
  persistent->set("type", Value(1));
  persistent->set("onComplete", logEntry("persistent done"));
  // Lasts 1 ms, so a single 17 ms frame completes it, while the 10 s tween above keeps running.
  GxTween::num(0, 1, 0.001, persistent);
  // Made after the tweens, run before them.
  rt::New<gx::GxTimer>()->start(0, logEntry("timer").as<rt::Function>(), 0);
  // Drops what was logged so far, so the order is judged on one frame.
  log.clear();
  frame(17);
  const gxtest::Log expected{"timer", "tween", "persistent done", "S1.update"};
  gxtest::Log seen;
  // Keeps the four entries of interest in their logged order and ignores whatever else the frame
  // logs.
  for (const auto& e : log)
    if (e == "timer" || e == "tween" || e == "persistent done" || e == "S1.update") seen.push_back(e);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GxTween::globalManager->_tweens.size(), 2u);  // the persistent one stays

  GxG::switchState(rt::New<gxtest::RecState>());
  log.clear();
  // The switch is carried out within this frame, and the tween that still had most of its 10 s
  // left must not log another update.
  frame(17);
  EXPECT_TRUE(GxTween::globalManager->_tweens.empty());
  EXPECT_EQ(count("tween"), 0u);
}

}  // namespace
