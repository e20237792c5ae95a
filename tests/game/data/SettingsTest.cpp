// Settings defaults: the missing keys with their defaults' kinds, the
// frame-rate repair, the moved rating sprite's group, what is pushed into the
// clock and the main object, and settings that survive a restart.
#include <cmath>
#include <limits>

#include "DataFixture.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/TolvaEngineData.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Reflect.h"

namespace {

using game::TolvaEngineData;

// The default is held as an rt::Value rather than text, so a row fixes its kind as well as its
// content: 120 stands for a whole number, false for a flag.
struct Expected {
  const char* key;
  rt::Value value;
};

// Every setting in the order initSave writes it, with its default's value
// and kind.
const std::vector<Expected>& defaults() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Row order matters, because the first test compares by index.
  static const std::vector<Expected> table = {
      {"newInput", true},        {"downscroll", false},   {"dfjk", false},          {"accuracyDisplay", true},
      {"offset", 0},             {"songPosition", false}, {"fps", false},           {"changedHitX", -1},
      {"changedHitY", -1},       {"changedHit", false},   {"fpsRain", false},       {"fpsCap", 120},
      {"scrollSpeed", 1},        {"npsDisplay", false},   {"frames", 10},           {"accuracyMod", 1},
      {"watermark", true},       {"ghost", true},         {"distractions", true},   {"flashing", true},
      {"resetButton", false},    {"botplay", false},      {"cpuStrums", false},     {"strumline", false},
      {"customStrumLine", 0},    {"camzoom", true},       {"scoreScreen", true},    {"inputShow", false},
      {"optimize", false},
  };
  return table;
}

class SettingsTest : public gametest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    installMain();
    // Installed last, so nothing the base set-up or installMain writes is counted. Only the Open
    // step raises the count; the other steps pass through uncounted.
    platform::setWriteFailureHook([this](platform::WriteStep step) {
      if (step == platform::WriteStep::Open) ++writes;
      return false;
    });
  }
  int writes = 0;
};

TEST_F(SettingsTest, AnEmptySaveGetsEveryDefaultInOrderWithItsKindAndNoFlush) {
  rt::Record& data = bindSave();
  TolvaEngineData::initSave();
  const auto& table = defaults();
  // The 29 settings, then the nine binding names the binding check repairs.
  ASSERT_EQ(data.size(), 38u);
  // Both sizes are asserted, not just expected: a short record ends the test here, before the
  // loops below index past its end.
  ASSERT_EQ(table.size(), 29u);
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& [key, value] = data.entries()[i];
    EXPECT_EQ(key, table[i].key);
    // Kind is compared apart from value, so a default of the right size but the wrong kind, such
    // as 1 stored as a float, is reported as such.
    EXPECT_EQ(value.kind(), table[i].value.kind()) << key;
    EXPECT_EQ(value, table[i].value) << key;
  }
  const char* binds[] = {"upBind", "downBind", "leftBind", "rightBind", "gpupBind",
                         "gpdownBind", "gpleftBind", "gprightBind", "killBind"};
  // The binding names follow the settings directly: upBind sits at index 29 and killBind at 37,
  // the last of the 38.
  for (size_t i = 0; i < std::size(binds); ++i) EXPECT_EQ(data.entries()[29 + i].first, binds[i]);
  // initSave has filled the record in memory without opening a file for writing.
  EXPECT_EQ(writes, 0);
  // The clock, the watermarks and the cap follow the settings.
  EXPECT_EQ(game::Conductor::safeZoneOffset, 166);
  EXPECT_TRUE(main->watermarks);
  EXPECT_EQ(log, gxtest::Log{"setFPSCap 120"});
  EXPECT_FALSE(rt::resolveClass("game.data.TolvaEngineData").isNull());
}

TEST_F(SettingsTest, OnlyANumberOutside60To285IsRepairedAndOnlyAPositiveNumberReachesTheStage) {
  struct Row {
    rt::Value saved;
    rt::Value after;
    const char* passed;  // null: nothing passed to the main object
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 285.01 and 59.99 lie just outside the range and become 120, while 285, 60 and 60.5 stay as
  // saved. Text is not a number, so it is kept and not passed on. NaN is neither below 60 nor
  // above 285, so it escapes the repair, and it is not positive, so it is not passed on either.
  const Row rows[] = {
      {285.01, 120, "setFPSCap 120"}, {285, 285, "setFPSCap 285"},   {284, 284, "setFPSCap 284"},
      {59.99, 120, "setFPSCap 120"},  {60, 60, "setFPSCap 60"},      {60.5, 60.5, "setFPSCap 60.5"},
      {300, 120, "setFPSCap 120"},    {"x", "x", nullptr},           {nan, nan, nullptr},
  };
  for (const Row& row : rows) {
    // The whole log is compared for each row, so the call left by the previous row has to go
    // first.
    log.clear();
    setSetting("fpsCap", row.saved);
    TolvaEngineData::initSave();
    rt::Value after = bindSave().get("fpsCap");
    // NaN does not equal itself, so that row needs isnan in place of EXPECT_EQ. isFloat comes
    // first so that asFloat is asked only of rows holding a float.
    if (row.after.isFloat() && std::isnan(row.after.asFloat())) EXPECT_TRUE(std::isnan(after.asFloat()));
    else EXPECT_EQ(after, row.after) << row.saved.toString();
    // Repairing 285.01 must give the whole number 120, while 60.5 must remain a float.
    EXPECT_EQ(after.kind(), row.after.kind()) << row.saved.toString();
    EXPECT_EQ(log, row.passed ? gxtest::Log{row.passed} : gxtest::Log{}) << row.saved.toString();
  }
}

TEST_F(SettingsTest, TheMovedRatingPositionFollowsItsFlagAndOtherKindsStay) {
  // The flag missing resets both positions, even ones that are set.
  setSetting("changedHitX", 300);
  // With no flag saved, the 300 set above has to give way to -1.
  TolvaEngineData::initSave();
  EXPECT_EQ(bindSave().get("changedHitX"), rt::Value(-1));
  EXPECT_EQ(bindSave().get("changedHitY"), rt::Value(-1));
  EXPECT_EQ(bindSave().get("changedHit"), rt::Value(false));
  // The flag present leaves missing positions missing.
  rt::Record& data = bindSave();
  // Two forms of missing are tried: a key that is absent and a key that holds null. Hence the two
  // different checks after initSave.
  data.remove("changedHitX");
  data.set("changedHitY", rt::Value());
  data.set("changedHit", rt::Value(true));
  TolvaEngineData::initSave();
  EXPECT_FALSE(data.has("changedHitX"));
  EXPECT_TRUE(data.get("changedHitY").isNull());
  // A null flag is missing too.
  data.set("changedHit", rt::Value());
  // 5 differs from the default, so reading -1 afterwards proves the position was overwritten.
  data.set("changedHitX", rt::Value(5));
  TolvaEngineData::initSave();
  EXPECT_EQ(data.get("changedHitX"), rt::Value(-1));
  // A setting holding text is left as it is, and a null one is written.
  data.set("frames", rt::Value("ten"));
  data.set("downscroll", rt::Value());
  TolvaEngineData::initSave();
  EXPECT_EQ(data.get("frames"), rt::Value("ten"));
  EXPECT_EQ(data.get("downscroll"), rt::Value(false));
  EXPECT_EQ(game::Conductor::safeFrames, 0);  // text gives the clock no frames
}

TEST_F(SettingsTest, ChangedSettingsSurviveARestartWithTheirKinds) {
  rt::Record& first = bindSave();
  TolvaEngineData::initSave();
  // Each new value differs from its default, and -12.5 and 2.7 also change the kind from whole
  // number to float. 240 lies within 60 to 285, so the second initSave has no reason to repair it.
  first.set("frames", rt::Value(5));
  first.set("offset", rt::Value(-12.5));
  first.set("scrollSpeed", rt::Value(2.7));
  first.set("downscroll", rt::Value(true));
  first.set("fpsCap", rt::Value(240));
  // A copy of the entries, so the comparison after the restart does not read the old record.
  std::vector<std::pair<std::string, rt::Value>> before(first.entries().begin(), first.entries().end());
  platform::setWriteFailureHook(nullptr);
  rt::Record& second = restartSave();
  // If both names meant one record, the checks below would only compare memory with itself and
  // prove nothing about storage.
  ASSERT_NE(&second, &first);
  TolvaEngineData::initSave();
  ASSERT_EQ(second.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(second.entries()[i].first, before[i].first);
    EXPECT_EQ(second.entries()[i].second.kind(), before[i].second.kind()) << before[i].first;
    EXPECT_EQ(second.entries()[i].second, before[i].second) << before[i].first;
  }
  // The clock follows the restored 5 frames, not the default 10 that gave 166: 5 * 1000 / 60 is
  // 83.3, whose whole part is 83.
  EXPECT_EQ(game::Conductor::safeZoneOffset, 83);
}

TEST_F(SettingsTest, PlaySettingsStartAtTheirValuesAndAnswerByName) {
  using game::PlayStateChangeables;
  // The starting values must be read before the loop below, which overwrites all five statics.
  EXPECT_FALSE(PlayStateChangeables::useDownscroll);
  EXPECT_EQ(PlayStateChangeables::safeFrames, 0);
  EXPECT_EQ(PlayStateChangeables::scrollSpeed, 0);
  EXPECT_FALSE(PlayStateChangeables::botPlay);
  EXPECT_FALSE(PlayStateChangeables::Optimize);
  rt::Value statics = rt::resolveClass("game.data.PlayStateChangeables");
  // The same whole number 1 is written to flags and numbers alike, so the checks after it also
  // show that 1 turns a flag true.
  for (const char* name : {"useDownscroll", "safeFrames", "scrollSpeed", "botPlay", "Optimize"})
    rt::setStatic(statics, name, rt::Value(1));
  EXPECT_TRUE(PlayStateChangeables::useDownscroll && PlayStateChangeables::botPlay && PlayStateChangeables::Optimize);
  EXPECT_EQ(PlayStateChangeables::safeFrames, 1);
  EXPECT_EQ(PlayStateChangeables::scrollSpeed, 1);
}

}  // namespace
