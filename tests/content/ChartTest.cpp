// Every chart of every song loads, agrees with its tempo map and its audio,
// and every song the game keys behaviour on has what its readers ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <sstream>

#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "platform/assets/Assets.h"
#include "platform/audio/VorbisDecoder.h"
#include "runtime/Record.h"
#include "tests/content/AssetLookup.h"

namespace gxtest::content {
namespace {

using platform::AssetType;

class Charts : public ContentTest {};

// The empty middle entry is the chart without a suffix: for a folder "x" the three file stems are
// x-easy, x and x-hard.
const char* const kDifficulties[] = {"-easy", "", "-hard"};

// A chart as the game reads it: through the song loader, with the song's
// week as the current level (free play and story mode set it so).
rt::Ref<rt::Record> loadChart(const Json& song, const std::string& difficulty) {
  const std::string folder = song.at("folder").get<std::string>();
  // The current level is state shared through Paths, so the old value is kept here and put back
  // after the load; otherwise this song's week would steer later lookups.
  const std::optional<std::string> before = game::Paths::get_currentLevel();
  game::Paths::set_currentLevel("week" + std::to_string(song.at("week").get<int>()));
  rt::Ref<rt::Record> chart = game::Song::loadFromJson(folder + difficulty, song.at("name").get<std::string>());
  game::Paths::set_currentLevel(before);
  return chart;
}

std::string chartId(const Json& song, const std::string& difficulty) {
  const std::string folder = song.at("folder").get<std::string>();
  // No library is named, only the week, which is the same level loadChart sets, so both look the
  // chart up under the same conditions.
  Lookup lookup{std::nullopt, "week" + std::to_string(song.at("week").get<int>())};
  return resolvePath("data/" + folder + "/" + folder + difficulty + ".json", AssetType::TEXT, lookup);
}

double number(const rt::Value& v) { return v.asNumber(); }
// Throws instead of returning null, so a malformed chart ends the test with an exception. The
// reference owns nothing: the chart that holds the array must stay alive while it is used.
rt::Array& list(const rt::Value& v) {
  auto* a = v.as<rt::Array>();
  if (!a) throw std::runtime_error("not a list");
  return *a;
}

// Walks the sections of each chart in order and carries three values from one to the next: the
// tempo, the section's start time and the latest note end seen so far.
TEST_F(Charts, EveryChartFitsItsTempoMapSectionsAndAudio) {
  for (const Json& song : content().inventory.at("songs")) {
    const std::string folder = song.at("folder").get<std::string>();
    std::optional<double> inst = soundLength("songs:assets/songs/" + folder + "/Inst.ogg");
    std::optional<double> voices = soundLength("songs:assets/songs/" + folder + "/Voices.ogg");
    ASSERT_TRUE(inst && voices) << folder;
    // The two tracks may differ by up to 50 milliseconds.
    EXPECT_NEAR(*inst, *voices, 50) << folder;
    for (const char* difficulty : kDifficulties) {
      SCOPED_TRACE(folder + difficulty);
      rt::Ref<rt::Record> chart = loadChart(song, difficulty);
      ASSERT_TRUE(chart);
      EXPECT_EQ(number(chart->get("bpm")), song.at("bpm").get<double>());
      EXPECT_EQ(chart->get("song").asString(), song.at("name").get<std::string>());
      EXPECT_TRUE(chart->get("needsVoices").asBool());
      double bpm = number(chart->get("bpm")), start = 0, lastEnd = 0;
      int changes = 0, notes = 0;
      for (const rt::Value& sectionValue : list(chart->get("notes")).items) {
        auto* section = sectionValue.as<rt::Record>();
        ASSERT_TRUE(section);
        // A section without the flag keeps the tempo of the one before it. The change has to be
        // applied before the step length is worked out, since it already counts for this section.
        if (section->get("changeBPM").asBool()) {
          bpm = number(section->get("bpm"));
          ++changes;
        }
        // A beat lasts 60000 / bpm milliseconds and holds four steps, hence 15000 / bpm. At 150
        // bpm a step is 100 ms, and a section of 16 steps starting at 0 ends at 1600.
        const double step = 15000.0 / bpm, end = start + number(section->get("lengthInSteps")) * step;
        // Starts empty for each section, so notes are compared only with earlier notes of the same
        // section.
        std::map<int, double> laneFree;  // lane -> earliest time of its next note
        for (const rt::Value& noteValue : list(section->get("sectionNotes")).items) {
          const rt::Array& n = list(noteValue);
          const double t = number(n.get(0)), sustain = number(n.get(2));
          const int lane = static_cast<int>(number(n.get(1)));
          // times are written to a thousandth of a millisecond
          EXPECT_GE(t, start - 0.001);
          // Both bounds sit 0.001 early, so neighbouring sections meet without overlap. With a
          // boundary at 1600, a note at 1599.9995 is refused by the section before it and accepted
          // by the one after.
          EXPECT_LT(t, end - 0.001);
          EXPECT_GE(lane, 0);
          EXPECT_LE(lane, 7);
          if (laneFree.count(lane)) {
            // The 0.002 absorbs rounding in the written times. With a step of 100 ms, a note at
            // 400 held for 200 frees its lane at 700, so the next one may come at 699.999 but not
            // at 650. This relies on a lane's notes being listed in time order.
            EXPECT_GE(t + 0.002, laneFree[lane]) << "lane " << lane << " at " << t;
          }
          laneFree[lane] = t + sustain + step;
          // A long hold can end after notes that start later, so the maximum is kept rather than
          // the last note's end.
          lastEnd = std::max(lastEnd, t + sustain);
          ++notes;
        }
        start = end;
      }
      EXPECT_LE(changes, 1);
      EXPECT_GT(notes, 0);
      // The audio must run more than one beat past the last note's end, at the tempo of the final
      // section: 400 ms at 150 bpm.
      EXPECT_LT(lastEnd + 60000.0 / bpm, *inst);
    }
  }
}

// A song's two tracks play at once at full volume: sample by sample their
// sum stays under full scale, or the mix clips.
TEST_F(Charts, EachSongsTwoTracksTogetherStayUnderFullScale) {
  for (const Json& song : content().inventory.at("songs")) {
    const std::string folder = song.at("folder").get<std::string>();
    SCOPED_TRACE(folder);
    platform::PcmPtr tracks[2];
    const char* names[2] = {"Inst", "Voices"};
    for (int i = 0; i < 2; ++i) {
      // Read straight from the tree, not through the asset registry. The span below only views
      // these bytes, so they must live until decoding returns.
      const std::string bytes = readFile("assets/songs/" + folder + "/" + names[i] + ".ogg");
      std::string error;
      tracks[i] = platform::decodeVorbis(
          std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), names[i], &error);
      ASSERT_TRUE(tracks[i]) << names[i] << ": " << error;
    }
    // Samples are paired by index below, which only makes sense when both tracks have the same
    // number of channels.
    ASSERT_EQ(tracks[0]->channels, tracks[1]->channels);
    const std::vector<int16_t>&inst = tracks[0]->samples, &voices = tracks[1]->samples;
    int peak = 0;
    size_t clipped = 0;
    // Stops at the shorter track, because past its end only one track is left to play.
    for (size_t i = 0; i < std::min(inst.size(), voices.size()); ++i) {
      // Widened to int so that the sum of two 16-bit samples cannot overflow. For example, 20000 +
      // 15000 gives 35000, which counts as clipped and would be reported as a peak of about 1.07.
      const int sum = std::abs(int(inst[i]) + int(voices[i]));
      peak = std::max(peak, sum);
      if (sum >= 32767) ++clipped;
    }
    EXPECT_EQ(clipped, 0u) << "samples at or over full scale; the sum's peak is " << peak / 32768.0;
  }
}

TEST_F(Charts, TheTrainSoundOutlastsItsStart) {
  std::optional<double> ms = soundLength("week3:assets/week3/sounds/train_passes.ogg");
  ASSERT_TRUE(ms);
  EXPECT_GT(*ms, 4700);
}

// The names the game keys behaviour on, with the beat or step a song must
// outlast (0: none named).
TEST_F(Charts, KeyedSongsHaveEverythingTheirReadersAskFor) {
  // Conflict's limit is written as a step count: 1216 steps at four to a beat is beat 304.
  const std::map<std::string, double> keyed = {
      {"Tutorial", 48},     {"Rarezivud", 0},   {"Conflict", 1216 / 4.0}, {"Dorizezoziduz", 0},
      {"Bipolar", 0},       {"Senpai", 0},      {"Roses", 0},             {"Thorns", 0},
      {"Winter Horrorland", 0}, {"Milf", 172},  {"Bopeebo", 130},         {"Fresh", 112},
      {"Dad Battle", 0},    {"Philly Nice", 216}, {"Blammed", 190},       {"Cocoa", 170},
      {"Eggnog", 220}};
  std::map<std::string, Json> songs;
  for (const Json& s : content().inventory.at("songs")) songs[s.at("name").get<std::string>()] = s;
  const std::string list = *platform::Assets::getText("assets/data/freeplaySonglist.txt");
  for (const auto& [name, beats] : keyed) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(songs.count(name));
    const Json& s = songs[name];
    const std::string folder = s.at("folder").get<std::string>();
    for (const char* d : kDifficulties)
      EXPECT_TRUE(platform::Assets::exists(chartId(s, d), AssetType::TEXT)) << d;
    for (const char* track : {"Inst", "Voices"})
      EXPECT_TRUE(platform::Assets::exists("songs:assets/songs/" + folder + "/" + track + ".ogg", AssetType::MUSIC));
    if (s.at("dialogue").get<bool>()) {
      Lookup lookup{std::nullopt, "week" + std::to_string(s.at("week").get<int>())};
      const std::string id = resolvePath("data/" + folder + "/" + folder + "Dialogue.txt", AssetType::TEXT, lookup);
      std::optional<std::string> text = platform::Assets::getText(id);
      ASSERT_TRUE(text);
      std::istringstream lines(*text);
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) {
          // Blank lines are skipped, but any other line has to open with a colon.
          EXPECT_EQ(line.substr(0, 1), ":") << line;
        }
    }
    // The row is searched for with its newline, so a week of 1 cannot match a row ending in 10.
    // The last row of the list therefore needs a newline too.
    const std::string row = name + ":" + s.at("player2").get<std::string>() + ":" + std::to_string(s.at("week").get<int>());
    EXPECT_NE(list.find(row + "\n"), std::string::npos) << row;
    if (beats > 0) {
      // A song with a tempo change gets 0 here and skips the length check, as one tempo cannot
      // turn its beats into seconds. Otherwise 130 beats at 100 bpm require more than 78 seconds.
      const double bpm = s.at("tempoChange").is_null() ? s.at("bpm").get<double>() : 0;
      if (bpm > 0) {
        EXPECT_GT(s.at("seconds").get<double>(), beats * 60.0 / bpm);
      }
    }
  }
  // Every stage the stage table builds is played by some song.
  std::set<std::string> stages;
  for (const Json& s : content().inventory.at("songs")) stages.insert(s.at("stage").get<std::string>());
  for (const char* stage : {"stage", "halloween", "philly", "limo", "mall", "mallEvil", "school", "schoolEvil",
                            "split", "splitStatic", "splitX"})
    EXPECT_TRUE(stages.count(stage)) << stage;
  // The dialogue songs are the six with a box style.
  for (const char* name : {"Rarezivud", "Conflict", "Dorizezoziduz", "Senpai", "Roses", "Thorns"})
    EXPECT_TRUE(songs[name].at("dialogue").get<bool>()) << name;
}

}  // namespace
}  // namespace gxtest::content
