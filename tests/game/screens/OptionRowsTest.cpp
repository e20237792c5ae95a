// The option rows on their own: every switch row's texts and setting, the
// three value rows' steps, limits and bar texts, the accuracy mode, the
// watermark row that follows the main object, and the base that raises.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/Conductor.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ToggleOptions.h"
#include "game/screens/ValueOptions.h"
#include "runtime/Error.h"
#include "tests/game/screens/OptionsFixture.h"

namespace gametest {
namespace {

using game::Option;

// Tests each option row apart from the options screen: it prepares a saved setting, makes a row,
// presses or steps it, and compares the row's texts with what was stored. The larger tests run
// over tables whose cases hold a factory and not a finished row, so the row comes into being after
// its setting is in place. Some rows also act on other objects, which are checked as well: the
// main object for the frame counter, the cap and the watermarks, and the conductor for the safe
// frames.
struct SwitchCase {
  std::function<rt::Ref<Option>()> make;
  const char* key;
  const char* on;
  const char* off;
};

// Returns a factory, so that the caller decides when the row is made. The fixed description is
// what the switch test reads back.
template <class T>
std::function<rt::Ref<Option>()> maker() {
  return [] { return rt::Ref<Option>(rt::New<T>("described")); };
}

class OptionRowsTest : public OptionsTest {};

TEST_F(OptionRowsTest, ASwitchRowWithItsKeyMissingShowsOffAndStoresTrueOnTheFirstPress) {
  const SwitchCase cases[] = {
      {maker<game::DownscrollOption>(), "downscroll", "Downscroll", "Upscroll"},
      {maker<game::GhostTapOption>(), "ghost", "Ghost Tapping", "No Ghost Tapping"},
      {maker<game::ResetButtonOption>(), "resetButton", "Reset Button on", "Reset Button off"},
      {maker<game::DistractionsAndEffectsOption>(), "distractions", "Distractions on", "Distractions off"},
      {maker<game::CamZoomOption>(), "camzoom", "Camera Zoom on", "Camera Zoom off"},
      {maker<game::RainbowFPSOption>(), "fpsRain", "FPS Rainbow on", "FPS Rainbow off"},
      {maker<game::AccuracyOption>(), "accuracyDisplay", "Accuracy on", "Accuracy off"},
      {maker<game::NPSDisplayOption>(), "npsDisplay", "NPS Display on", "NPS Display off"},
      {maker<game::SongPositionOption>(), "songPosition", "Song Position on", "Song Position off"},
      {maker<game::CpuStrums>(), "cpuStrums", "Light CPU Strums", "CPU Strums stay static"},
      {maker<game::FPSOption>(), "fps", "FPS Counter on", "FPS Counter off"},
      {maker<game::FlashingLightsOption>(), "flashing", "Flashing Lights on", "Flashing Lights off"},
      {maker<game::ScoreScreen>(), "scoreScreen", "Show Score Screen", "No Score Screen"},
      {maker<game::ShowInput>(), "inputShow", "Extended Score Info", "Minimalized Info"},
      {maker<game::Optimization>(), "optimize", "Optimization ON", "Optimization OFF"},
      {maker<game::BotPlay>(), "botplay", "BotPlay on", "BotPlay off"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.key);
    // Removes the key instead of storing false, because the case tested is a save without it.
    removeSetting(c.key);
    rt::Ref<Option> row = c.make();
    EXPECT_EQ(row->getDisplay(), c.off);
    EXPECT_EQ(row->getDescription(), "described");
    EXPECT_FALSE(row->getAccept());
    EXPECT_TRUE(row->press());
    EXPECT_EQ(row->getDisplay(), c.on);
    // The stored value is compared as well as the text: a missing key becomes true, and the second
    // press makes it false, not missing again.
    EXPECT_EQ(bindSave().get(c.key), rt::Value(true));
    EXPECT_TRUE(row->press());
    EXPECT_EQ(row->getDisplay(), c.off);
    EXPECT_EQ(bindSave().get(c.key), rt::Value(false));
  }
}

TEST_F(OptionRowsTest, SwitchRowsThatActOnTheChange) {
  log.clear();
  rt::Ref<Option> fps = rt::New<game::FPSOption>("");
  fps->press();
  rt::Ref<Option> rainbow = rt::New<game::RainbowFPSOption>("");
  rainbow->press();
  rainbow->press();
  EXPECT_EQ(log, (gxtest::Log{"toggleFPS true", "color ffffff", "color ffffff"}));
  lines.clear();
  rt::New<game::BotPlay>("")->press();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(": BotPlay : true")) << lines[0];
  // The watermark row shows and flips the main object's switch; the setting
  // follows it.
  main->watermarks = true;
  // The setting and the main object disagree here, so the text below shows which of them the row
  // reads.
  setSetting("watermark", rt::Value(false));
  rt::Ref<Option> watermarks = rt::New<game::WatermarkOption>("");
  EXPECT_EQ(watermarks->getDisplay(), "Watermarks on");
  watermarks->press();
  EXPECT_FALSE(main->watermarks);
  EXPECT_EQ(bindSave().get("watermark"), rt::Value(false));
  EXPECT_EQ(watermarks->getDisplay(), "Watermarks off");
}

TEST_F(OptionRowsTest, AccuracyModeFlipsBetweenOneAndZero) {
  rt::Ref<Option> row = rt::New<game::AccuracyDOption>("");
  EXPECT_EQ(row->getDisplay(), "Accuracy Mode: Complex");
  // The mode starts out as Complex, so the first press stores 0 and the second 1.
  for (const auto& [stored, shown] : {std::pair{0, "Accurate"}, std::pair{1, "Complex"}}) {
    EXPECT_TRUE(row->press());
    EXPECT_EQ(bindSave().get("accuracyMod"), rt::Value(stored));
    EXPECT_TRUE(bindSave().get("accuracyMod").isInt());
    EXPECT_EQ(row->getDisplay(), std::string("Accuracy Mode: ") + shown);
  }
  // A text is neither 0 nor 1; the press replaces it with 1.
  setSetting("accuracyMod", rt::Value("text"));
  row->press();
  EXPECT_EQ(bindSave().get("accuracyMod"), rt::Value(1));
}

// A value row, a start, the steps (L, R) and what the setting and the bar
// read after them.
struct ValueCase {
  const char* what;
  std::function<rt::Ref<Option>()> make;
  const char* key;
  rt::Value start;
  // Refresh rate given to the display for this case; 0 means that it reports none.
  int32_t refresh;
  // One press per letter, L for left and anything else for right. An empty string checks the start
  // value as it is.
  const char* steps;
  double after;
  const char* bar;
};

TEST_F(OptionRowsTest, ValueRowsStepClampAndShowTheirValue) {
  const auto speed = maker<game::ScrollSpeedOption>();
  const auto frames = maker<game::Judgement>();
  const auto cap = maker<game::FPSCapOption>();
  // The speed moves by 0.1 within 1 to 4: 1.05 falls to 0.95 and is raised to 1. Safe frames move
  // by 1 within 1 to 20. The cap moves by 10, and its limits are tested before the move: 275 goes
  // to 285 and 295, and the next press finds it above 290 and sets 290. On the way down 60 goes to
  // 50, and the next press finds it below 60 and takes the refresh rate, or 60 if there is none.
  const ValueCase cases[] = {
      {"speed at 1.05, left", speed, "scrollSpeed", rt::Value(1.05), 60, "L", 1, "Current Scroll Speed: 1"},
      {"speed at 1, left", speed, "scrollSpeed", rt::Value(1), 60, "L", 1, "Current Scroll Speed: 1"},
      {"speed at 3.92, right", speed, "scrollSpeed", rt::Value(3.92), 60, "R", 4, "Current Scroll Speed: 4"},
      {"speed 13 up from 1", speed, "scrollSpeed", rt::Value(1), 60, "RRRRRRRRRRRRR", 2.300000000000001,
       "Current Scroll Speed: 2.3"},
      {"frames at 20, right", frames, "frames", rt::Value(20), 60, "R", 20,
       "Safe Frames: 20 - SIK: 90ms GD: 181ms BD: 271ms SHT: 333ms TOTAL: 333ms"},
      {"frames at 10", frames, "frames", rt::Value(10), 60, "", 10,
       "Safe Frames: 10 - SIK: 45ms GD: 90ms BD: 135ms SHT: 166ms TOTAL: 166ms"},
      {"frames at 6, left", frames, "frames", rt::Value(6), 60, "L", 5,
       "Safe Frames: 5 - SIK: 23ms GD: 45ms BD: 68ms SHT: 83ms TOTAL: 83ms"},
      {"frames at 2, left twice", frames, "frames", rt::Value(2), 60, "LL", 1,
       "Safe Frames: 1 - SIK: 4ms GD: 9ms BD: 13ms SHT: 16ms TOTAL: 16ms"},
      {"cap 60, left", cap, "fpsCap", rt::Value(60), 75, "L", 50, "Current FPS Cap: 50"},
      {"cap 60, left twice", cap, "fpsCap", rt::Value(60), 75, "LL", 75, "Current FPS Cap: 75Hz (Refresh Rate)"},
      {"cap 300, left", cap, "fpsCap", rt::Value(300), 75, "L", 290, "Current FPS Cap: 290"},
      {"cap 290, right", cap, "fpsCap", rt::Value(290), 75, "R", 290, "Current FPS Cap: 290"},
      {"cap 275, right", cap, "fpsCap", rt::Value(275), 75, "R", 285, "Current FPS Cap: 285"},
      {"cap 275, right twice", cap, "fpsCap", rt::Value(275), 75, "RR", 295, "Current FPS Cap: 295"},
      {"cap 275, right thrice", cap, "fpsCap", rt::Value(275), 75, "RRR", 290, "Current FPS Cap: 290"},
      {"cap 55 on a display without a rate", cap, "fpsCap", rt::Value(55), 0, "L", 60,
       "Current FPS Cap: 60Hz (Refresh Rate)"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    os().setDisplayMode({1920, 1080, c.refresh});
    setSetting(c.key, c.start);
    // The conductor holds its timings statically, so figures from the previous case could still
    // stand without this.
    game::Conductor::recalculateTimings();
    rt::Ref<Option> row = c.make();
    EXPECT_TRUE(row->getAccept());
    // press() stands first in the condition, so it runs in every case. It must not move the value,
    // since the steps count from the start.
    EXPECT_FALSE(row->press() && std::string(c.key) != "frames");  // only Safe Frames answers true
    // A step answers true even at a limit, where the value stays as it is.
    for (const char* s = c.steps; *s; ++s) EXPECT_TRUE(*s == 'L' ? row->left() : row->right());
    const rt::Value stored = bindSave().get(c.key);
    EXPECT_EQ(stored.asNumber(), c.after);  // to the bit: the sum of the steps
    // The bar shows shortened figures: 2.300000000000001 reads 2.3, and 10 safe frames at 60 a
    // second, 166.67 ms, read 166.
    EXPECT_EQ(row->getValue(), c.bar);
    if (std::string(c.key) == "frames") {
      EXPECT_TRUE(stored.isInt());
      EXPECT_EQ(game::Conductor::safeFrames, int32_t(c.after));
    }
    if (std::string(c.key) == "fpsCap" && *c.steps) {
      EXPECT_TRUE(stored.isInt());
      EXPECT_EQ(main->fps, c.after);  // applied at once
    }
  }
}

TEST_F(OptionRowsTest, FixedRowsAndTheBaseThatRaises) {
  EXPECT_EQ(rt::New<game::ScrollSpeedOption>("")->getDisplay(), "Scroll Speed");
  EXPECT_EQ(rt::New<game::Judgement>("")->getDisplay(), "Safe Frames");
  EXPECT_EQ(rt::New<game::FPSCapOption>("")->getDisplay(), "FPS Cap");
  EXPECT_EQ(rt::New<game::DFJKOption>()->getDisplay(), "Key Bindings");
  EXPECT_EQ(rt::New<game::DFJKOption>()->getDescription(), "");
  EXPECT_EQ(rt::New<game::CustomizeGameplay>("")->getDisplay(), "Customize Gameplay");
  EXPECT_EQ(rt::New<game::ReplayOption>("")->getDisplay(), "Load replays");
  EXPECT_EQ(rt::New<game::OffsetMenu>()->getDisplay(), "Time your offset");
  // Turns a raised error into its text. The fallback string makes a call that raises nothing fail
  // the comparison.
  auto raises = [](const std::function<void()>& body) {
    try {
      body();
    } catch (const rt::Error& e) {
      return e.value().toString();
    }
    return std::string("nothing raised");
  };
  EXPECT_EQ(raises([] { (void)rt::New<Option>(); }), "stub!");
  rt::Ref<Option> row = rt::New<game::DownscrollOption>("");
  // A switch row has no value and no steps of its own, so these calls end in the base.
  EXPECT_EQ(raises([&] { row->getValue(); }), "stub!");
  EXPECT_EQ(raises([&] { row->left(); }), "stub!");
  EXPECT_EQ(raises([&] { rt::callMethod(rt::Value(row), "right", {}); }), "stub!");  // by name too
}

}  // namespace
}  // namespace gametest
