// The song clock: start-up values, tempo changes, the tempo-change map and
// the hit window.
#include <cmath>
#include <limits>

#include "DataFixture.h"
#include "game/data/Conductor.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

using game::Conductor;

class ConductorTest : public gametest::DataTest {
 protected:
  static rt::Value chart(const std::string& json) { return platform::JsonReader::parse(json); }
  // The map as the diagnostic shows it.
  static std::string mapText(const rt::Value& song) {
    // The sink keeps only the last line traced, so the diagnostic must be the last thing
    // mapBPMChanges writes. It also refers to this local, so it has to be removed before the
    // function returns.
    std::string line;
    rt::setTraceSink([&](std::string_view l) { line = l; });
    Conductor::mapBPMChanges(song);
    rt::setTraceSink(nullptr);
    const std::string marker = "new BPM map BUDDY ";
    size_t at = line.find(marker);
    return at == std::string::npos ? "no diagnostic: " + line : line.substr(at + marker.size());
  }
};

TEST_F(ConductorTest, StartUpValuesAndTempoChanges) {
  // A beat lasts 60000 / bpm ms and a step a quarter of that: 60000 / 100 = 600, then 150. Ten
  // frames at 60 a second last 166.67 ms, floored to 166.
  EXPECT_EQ(Conductor::bpm, 100);
  EXPECT_EQ(Conductor::crochet, 600);
  EXPECT_EQ(Conductor::stepCrochet, 150);
  EXPECT_EQ(Conductor::safeFrames, 10);
  EXPECT_EQ(Conductor::safeZoneOffset, 166);
  EXPECT_EQ(Conductor::timeScale, 1);
  ASSERT_TRUE(Conductor::bpmChangeMap);
  EXPECT_EQ(Conductor::bpmChangeMap->length(), 0);
  Conductor::changeBPM(240);
  EXPECT_EQ(Conductor::crochet, 250);
  EXPECT_EQ(Conductor::stepCrochet, 62.5);
  // By name, both ways.
  rt::Value clock = rt::resolveClass("game.data.Conductor");
  EXPECT_EQ(rt::getStatic(clock, "bpm"), rt::Value(240));
  rt::setStatic(clock, "songPosition", rt::Value(1234.5));
  EXPECT_EQ(Conductor::songPosition, 1234.5);
  std::vector<rt::Value> args{rt::Value(150)};
  rt::call(rt::getStatic(clock, "changeBPM"), rt::Args(args));
  EXPECT_EQ(Conductor::stepCrochet, 100);
}

// Whatever tempo the clock is given (a script's, the editor's), its beat has
// a length and ends: a tempo past the charts' bounds is held at the nearer
// one, and not a number leaves the tempo as it was.
TEST_F(ConductorTest, EveryTempoGivenKeepsABeatThatEnds) {
  struct Case {
    double tempo;
    double bpm;
  };
  for (const Case& c : {Case{0, 10}, Case{1e-300, 10}, Case{-120, 10}, Case{9.99, 10}, Case{10, 10},
                        Case{1000, 1000}, Case{1e9, 1000}, Case{INFINITY, 1000}, Case{-INFINITY, 10},
                        Case{NAN, 150}}) {
    SCOPED_TRACE(c.tempo);
    // A known tempo goes in first, so no row can pass on what the row before left, and the NAN row
    // has 150 to keep.
    Conductor::changeBPM(150);
    Conductor::changeBPM(c.tempo);
    EXPECT_EQ(Conductor::bpm, c.bpm);
    EXPECT_DOUBLE_EQ(Conductor::crochet, 60000 / c.bpm);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 15000 / c.bpm);
  }
}

TEST_F(ConductorTest, TheMapHoldsOneEntryPerTempoChange) {
  struct Row {
    const char* what;
    std::string chart;
    std::string map;
  };
  const std::string plain = R"({"lengthInSteps": 16})";
  // Each map entry reads {step, time in ms, bpm}, and a step lasts 15000 / bpm ms. Two plain
  // sections at 120 give 32 steps of 125 ms, so the change falls at 4000. A change to the tempo
  // already in force adds no entry. changeBPM counts as true or 1, but not as 0.5 or a string. A
  // change without a bpm sets tempo 0, whose steps never end, hence the inf after it.
  const Row rows[] = {
      {"third section", R"({"bpm": 120, "notes": [)" + plain + "," + plain +
                            R"(, {"lengthInSteps": 16, "changeBPM": true, "bpm": 180}]})",
       "[{32, 4000, 180}]"},
      {"first section", R"({"bpm": 120, "notes": [{"lengthInSteps": 16, "changeBPM": true, "bpm": 200}]})",
       "[{0, 0, 200}]"},
      {"same tempo", R"({"bpm": 120, "notes": [{"lengthInSteps": 16, "changeBPM": true, "bpm": 120}]})", "[]"},
      {"not a change", R"({"bpm": 120, "notes": [{"lengthInSteps": 16, "changeBPM": false, "bpm": 90}]})", "[]"},
      {"24 steps", R"({"bpm": 120, "notes": [{"lengthInSteps": 24}, {"changeBPM": true, "bpm": 60}]})",
       "[{24, 3000, 60}]"},
      {"a fraction of a step", R"({"bpm": 120, "notes": [{"lengthInSteps": 8.9}, {"changeBPM": true, "bpm": 60}]})",
       "[{8, 1000, 60}]"},
      // A section is timed at the tempo it sets itself.
      {"own tempo", R"({"bpm": 120, "notes": [{"lengthInSteps": 16, "changeBPM": true, "bpm": 60}, )"
                    R"({"changeBPM": 1, "bpm": 120}, {"changeBPM": 0.5, "bpm": 30}, {"changeBPM": "yes", "bpm": 30}]})",
       "[{0, 0, 60}, {16, 4000, 120}]"},
      {"no tempo given", R"({"bpm": 120, "notes": [{"lengthInSteps": 16}, {"changeBPM": true, "lengthInSteps": 4}, )"
                         R"({"changeBPM": true, "bpm": 60}]})",
       "[{16, 2000, 0}, {20, inf, 60}]"},
  };
  for (const Row& r : rows) EXPECT_EQ(mapText(chart(r.chart)), r.map) << r.what;
}

// In the chart that wraps, 2147483647 + 16 steps come round to -2147483633, while the time runs on
// as 2147483647 * 125 + 16 * 125 = 268435457875.
TEST_F(ConductorTest, HostileChartsGiveDefinedMaps) {
  // JSON has no NaN or infinity, so the tempo is put into the record after parsing.
  auto withBpm = [](double bpm) {
    rt::Value c = chart(R"({"notes": [{"lengthInSteps": 16}, {"changeBPM": true, "bpm": 200}]})");
    c.as<rt::Record>()->set("bpm", rt::Value(bpm));
    return c;
  };
  // The map takes the chart's tempo without changeBPM's bounds: 16 steps of 15000 / 0 ms make inf,
  // and 16 of 15000 / -100 make -2400.
  EXPECT_EQ(mapText(withBpm(0)), "[{16, inf, 200}]");
  EXPECT_EQ(mapText(withBpm(-100)), "[{16, -2400, 200}]");
  EXPECT_EQ(mapText(withBpm(std::nan(""))), "[{16, nan, 200}]");
  EXPECT_EQ(mapText(withBpm(std::numeric_limits<double>::infinity())), "[{16, 0, 200}]");
  EXPECT_EQ(mapText(chart(R"({"bpm": 120, "notes": "sections"})")), "[]");
  // Entries that are not sections add no steps, so the change after three of them still lands at
  // step 0.
  EXPECT_EQ(mapText(chart(R"({"bpm": 120, "notes": [5, null, [1], {"changeBPM": true, "bpm": 60}]})")),
            "[{0, 0, 60}]");
  // Steps hold at the int32 limit, then wrap; the time is a plain double.
  EXPECT_EQ(mapText(chart(R"({"bpm": 120, "notes": [{"lengthInSteps": 1e300}, {"lengthInSteps": 16}, )"
                          R"({"changeBPM": true, "bpm": 60}]})")),
            "[{-2147483633, 268435457875, 60}]");
  EXPECT_EQ(mapText(rt::Value()), "[]");
  EXPECT_EQ(mapText(rt::Value("chart")), "[]");
}

TEST_F(ConductorTest, ANewMapReplacesTheOldListObject) {
  Conductor::mapBPMChanges(chart(R"({"bpm": 120, "notes": [{"changeBPM": true, "bpm": 60}]})"));
  // Holding the old list keeps its address from being reused, so the inequality below means
  // something. Its length staying 1 shows that mapping does not clear the list in place.
  rt::Ref<rt::Array> old = Conductor::bpmChangeMap;
  Conductor::mapBPMChanges(chart(R"({"bpm": 120, "notes": []})"));
  EXPECT_NE(Conductor::bpmChangeMap, old);
  EXPECT_EQ(Conductor::bpmChangeMap->length(), 0);
  EXPECT_EQ(old->length(), 1);
  // The map leaves the tempo alone.
  EXPECT_EQ(Conductor::bpm, 100);
}

TEST_F(ConductorTest, TheDiagnosticShowsTheFirst64Entries) {
  std::string sections;
  for (int i = 0; i < 70; ++i) sections += std::string(i ? "," : "") + R"({"lengthInSteps": 4, "changeBPM": true, "bpm": )" +
                                           std::to_string(100 + i) + "}";
  std::string text = mapText(chart(R"({"bpm": 1, "notes": [)" + sections + "]}"));
  EXPECT_EQ(Conductor::bpmChangeMap->length(), 70);
  // Each section is one beat of 4 steps, so entry i starts at step 4 * i with tempo 100 + i. The
  // 64th entry has i = 63: step 252, tempo 163. Only the text is cut; the map keeps all 70.
  EXPECT_TRUE(text.ends_with(", {252, 29431.0636158311, 163}, \xE2\x80\xA6 (70 entries)]")) << text;
  EXPECT_EQ(text.find("{256,"), std::string::npos);
}

TEST_F(ConductorTest, TheHitWindowFollowsTheSavedFrames) {
  struct Row {
    rt::Value frames;
    int32_t safeFrames;
    double ms;
  };
  // The window is floor(frames / 60 * 1000), taken after the setting becomes an integer: 7.9 is
  // cut to 7, which gives 116. Text and a missing setting both give 0.
  const Row rows[] = {{rt::Value(5), 5, 83},        {rt::Value(1), 1, 16},      {rt::Value(7.9), 7, 116},
                      {rt::Value(30), 30, 500},     {rt::Value(true), 1, 16},   {rt::Value("x"), 0, 0},
                      {rt::Value(), 0, 0},          {rt::Value(10.7), 10, 166}, {rt::Value(20), 20, 333},
                      {rt::Value(1e300), INT32_MAX, std::floor(INT32_MAX / 60.0 * 1000)}};
  for (const Row& r : rows) {
    // A null row stands for a setting that was never saved; without the removal the previous row's
    // value would still be there.
    if (r.frames.isNull()) removeSetting("frames");
    else setSetting("frames", r.frames);
    Conductor::recalculateTimings();
    EXPECT_EQ(Conductor::safeFrames, r.safeFrames) << r.frames.toString();
    EXPECT_EQ(Conductor::safeZoneOffset, r.ms) << r.frames.toString();
    // The scale is relative to the 166 ms of ten frames, so 5 frames give 83 / 166 = 0.5.
    EXPECT_EQ(Conductor::timeScale, r.ms / 166) << r.frames.toString();
  }
}

}  // namespace
