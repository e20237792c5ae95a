// Charts: where they are read from, the clean-up of their text, what a
// loaded chart holds, and the one error every broken chart ends in.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "DataFixture.h"
#include "game/data/ChartBounds.h"
#include "game/data/ChartCache.h"
#include "game/data/Paths.h"
#include "game/data/Section.h"
#include "game/data/Song.h"
#include "game/data/SongMetadata.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace {

using game::Song;
using Strings = std::vector<std::string>;

const char* const kChart = R"({"song": {"song": "Tutorial", "bpm": 150, "speed": 1234.5, "validScore": false,
  "notes": [{"sectionNotes": [[0, 1, 0]], "lengthInSteps": 16, "mustHitSection": true}]}})";

class SongLoaderTest : public gametest::DataTest {
 protected:
  // The error text of a call, or "" when it gives a chart.
  static std::string errorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const rt::Error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SongLoaderTest, BothPartsOfThePathAreLowerCasedAndResolvedLikeData) {
  const std::string shared = "shared:assets/shared/data/tutorial/tutorial-hard.json";
  addText(shared, kChart);
  Strings lines;
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  game::Paths::setCurrentLevel("tutorial");
  probes->take();
  rt::Ref<rt::Record> chart = Song::loadFromJson("Tutorial-Hard", "Tutorial");
  rt::setTraceSink(nullptr);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->get("song"), rt::Value("Tutorial"));
  EXPECT_EQ(probes->take(), (Strings{"TEXT tutorial:assets/tutorial/data/tutorial/tutorial-hard.json", "TEXT " + shared}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(": Tutorial-Hard")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(": loading tutorial/tutorial-hard")) << lines[1];
  // The folder follows the song folder rule.
  addText("assets/data/dadbattle/dadbattle-easy.json", kChart);
  game::Paths::resetStatics();
  EXPECT_TRUE(Song::loadFromJson("DadBattle-Easy", "Dad Battle"));
}

TEST_F(SongLoaderTest, StrayTextAndWhiteSpaceAroundTheChartAreCut) {
  const std::string text = kChart;
  for (const std::string& stored : {" \t\r\n" + text + "\r\n \v", text + "\n\x1A garbage ]]", text + "}x"}) {
    addText("assets/data/t/t.json", stored);
    std::string error = errorOf([] { Song::loadFromJson("t", "t"); });
    // "}x" leaves one "}" too many: that is the reader's to refuse.
    if (stored.ends_with("}x")) EXPECT_NE(error.find("invalid JSON"), std::string::npos);
    else EXPECT_EQ(error, "") << stored;
  }
}

TEST_F(SongLoaderTest, TheChartIsTheFilesRecordAsItStands) {
  addText("assets/data/t/t.json", kChart);
  rt::Ref<rt::Record> chart = Song::loadFromJson("t", "t");
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->get("validScore"), rt::Value(true));
  for (const char* missing : {"stage", "gfVersion", "noteStyle", "needsVoices", "player1"})
    EXPECT_FALSE(chart->has(missing)) << missing;
  EXPECT_TRUE(chart->get("bpm").isInt());
  EXPECT_EQ(chart->get("bpm"), rt::Value(150));
  EXPECT_TRUE(chart->get("speed").isFloat());
  EXPECT_EQ(chart->get("speed").asFloat(), 1234.5);
  auto* notes = chart->get("notes").as<rt::Array>();
  ASSERT_TRUE(notes);
  auto* triple = rt::getProperty(notes->get(0), "sectionNotes").as<rt::Array>()->get(0).as<rt::Array>();
  EXPECT_EQ(triple->length(), 3);
  // The text in memory takes the same road without the clean-up.
  EXPECT_EQ(Song::parseJSONshit(kChart)->get("validScore"), rt::Value(true));
}

TEST_F(SongLoaderTest, EveryBrokenChartEndsInOneError) {
  const std::string id = "assets/data/t/t.json", prefix = "Cannot load chart " + id + ": ";
  struct Row {
    const char* what;
    std::optional<std::string> text;  // none: no asset
    std::string error;
  };
  const Row rows[] = {
      {"missing", std::nullopt, "not found"},
      {"empty after the clean-up", " x y ",
       "invalid JSON at line 1, column 1 (syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal)"},
      {"unclosed", "{\"song\": 1", "invalid JSON at line 1, column 1 (syntax error while parsing value - unexpected "
                                   "end of input; expected '[', '{', or a literal)"},
      {"unclosed chart", "{\"song\": {\"bpm\": 1}",
       "invalid JSON at line 1, column 20 (syntax error while parsing object - unexpected end of input; expected '}')"},
      // Nothing of an array survives the cut after the last "}".
      {"root []", "[]", "invalid JSON at line 1, column 1 (syntax error while parsing value - unexpected end of "
                        "input; expected '[', '{', or a literal)"},
      {"no song", "{\"Song\": {}}", "no \"song\" object"},
      {"song a number", "{\"song\": 1}", "no \"song\" object"},
      {"nesting", std::string(100000, '[') + "}", "invalid JSON at line 1, column 257 (nesting deeper than 256 levels)"},
      {"byte 0xFF", "{\"song\": {\"song\": \"\xFF\"}}",
       "invalid JSON at line 1, column 20 (syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
       "last read: '\"\xEF\xBF\xBD')"},
  };
  for (const Row& r : rows) {
    platform::Assets::clear();
    if (r.text) addText(id, *r.text);
    EXPECT_EQ(errorOf([] { Song::loadFromJson("t", "t"); }), prefix + r.error) << r.what;
  }
  // The cap is on the file as stored: white space around a chart counts.
  std::string big(size_t(33) << 20, ' ');
  big += kChart;
  big.append(size_t(32) << 20, ' ');
  addText(id, big);
  big.clear();
  big.shrink_to_fit();
  EXPECT_EQ(errorOf([] { Song::loadFromJson("t", "t"); }), prefix + "too large");
  // A text in memory has no id, and no clean-up.
  EXPECT_EQ(errorOf([] { Song::parseJSONshit("{\"song\": 1}"); }), "Cannot load chart: no \"song\" object");
  EXPECT_EQ(errorOf([] { Song::parseJSONshit("[]"); }), "Cannot load chart: no \"song\" object");
}

TEST_F(SongLoaderTest, RecordTypesByName) {
  std::vector<rt::Value> songArgs{rt::Value("Test"), rt::Value(rt::newArray()), rt::Value(120)};
  rt::Value song = rt::createInstance(rt::resolveClass("game.data.Song"), rt::Args(songArgs));
  EXPECT_EQ(rt::getProperty(song, "needsVoices"), rt::Value(true));
  EXPECT_EQ(rt::getProperty(song, "speed"), rt::Value(1));
  EXPECT_EQ(rt::getProperty(song, "player1"), rt::Value("bf"));
  EXPECT_EQ(rt::getProperty(song, "player2"), rt::Value("dad"));
  EXPECT_EQ(rt::getProperty(song, "stage"), rt::Value(""));
  rt::Value section = rt::createInstance(rt::resolveClass("game.data.Section"), rt::Args());
  EXPECT_EQ(rt::getProperty(section, "lengthInSteps"), rt::Value(16));
  EXPECT_EQ(rt::getProperty(section, "mustHitSection"), rt::Value(true));
  EXPECT_EQ(rt::getStatic(rt::resolveClass("game.data.Section"), "COPYCAT"), rt::Value(0));
  std::vector<rt::Value> metaArgs{rt::Value("Bopeebo"), rt::Value(1), rt::Value("dad")};
  rt::Value meta = rt::createInstance(rt::resolveClass("game.data.SongMetadata"), rt::Args(metaArgs));
  EXPECT_EQ(rt::getProperty(meta, "songName"), rt::Value("Bopeebo"));
  EXPECT_EQ(rt::getProperty(meta, "week"), rt::Value(1));
  // The loader by name.
  addText("assets/data/t/t.json", kChart);
  std::vector<rt::Value> loadArgs{rt::Value("t"), rt::Value("t")};
  rt::Value chart = rt::call(rt::getStatic(rt::resolveClass("game.data.Song"), "loadFromJson"), rt::Args(loadArgs));
  EXPECT_EQ(rt::getProperty(chart, "song"), rt::Value("Tutorial"));
}

}  // namespace

// Sizes far past any real song never reach the song's generation: tempos and
// holds are clamped with one line naming the file and the field, counts
// that would build too many notes are refused.
TEST_F(SongLoaderTest, ChartsPastTheBoundsAreClampedOrRefused) {
  const std::string id = "assets/data/t/t.json";
  auto chart = [](const std::string& bpm, const std::string& sections) {
    return "{\"song\": {\"song\": \"T\", \"bpm\": " + bpm + ", \"notes\": [" + sections + "]}}";
  };
  auto notes = [](int32_t count, const std::string& hold, const std::string& more = "") {
    std::string list;
    for (int32_t i = 0; i < count; ++i) list += (i ? ",[" : "[") + std::to_string(i) + ", 0, " + hold + "]";
    return "{\"sectionNotes\": [" + list + "]" + more + "}";
  };
  struct Row {
    const char* what;
    std::string text;
    std::string error;             // empty: it loads
    std::vector<std::string> said;  // the ends of the lines written
  };
  const Row rows[] = {
      {"a real chart", chart("150", notes(3, "600")), "", {}},
      {"tempo 1e9", chart("1e9", "{\"sectionNotes\": [[0, 0, 1000]]}"), "",
       {"Clamped in chart " + id + ": \"bpm\" 1000000000 is past 1000, read as 1000"}},
      {"hold 1e9", chart("150", notes(2, "1e9", ", \"bpm\": 1e9, \"changeBPM\": true")), "",
       {"Clamped in chart " + id + ": \"bpm\" of a section 1000000000 is past 1000, read as 1000",
        "Clamped in chart " + id +
            ": the hold length (a note's item 2) 1000000000 (and 1 more) is past 60000 ms, read as 60000"}},
      {"too many sections", chart("150", [] {
         std::string s;
         for (int32_t i = 0; i <= game::ChartBounds::MAX_SECTIONS; ++i) s += i ? ",{}" : "{}";
         return s;
       }()),
       "10001 sections, past the 10000 a chart may have", {}},
      {"too many notes", chart("150", notes(game::ChartBounds::MAX_NOTES + 1, "0")),
       "50001 notes, past the 50000 a chart may have", {}},
      // 4000 notes each held for a minute at 1000 bpm: 16 million pieces.
      {"too many hold pieces", chart("1000", "{\"sectionNotes\": [" + [] {
         std::string s;
         for (int32_t i = 0; i < 4000; ++i) s += (i ? "," : "") + std::string("[0, 0, 60000]");
         return s;
       }() + "]}"),
       "its 4000 notes and their 16000000 hold pieces make 16004000 notes, past the 50000 a chart may have", {}},
      // The pieces count with the notes: 49 notes held a minute at 1000 bpm
      // are 196000 pieces, every value within its own bound.
      {"pieces past the notes' bound", chart("1000", notes(49, "60000")),
       "its 49 notes and their 196000 hold pieces make 196049 notes, past the 50000 a chart may have", {}},
      // A beat that never ends (the countdown would wait for ever).
      {"tempo 0", chart("0", notes(1, "0")), "its \"bpm\" 0, below the 10 a chart may have", {}},
      {"tempo 1e-300", chart("1e-300", notes(1, "0")), "its \"bpm\" 1e-300, below the 10 a chart may have", {}},
      {"tempo a word", chart("\"fast\"", notes(1, "0")), "its \"bpm\" (tempo) is not a number", {}},
      {"tempo null", chart("null", notes(1, "0")), "it has no \"bpm\" (tempo)", {}},
      {"a section's tempo 0", chart("150", notes(1, "0", ", \"bpm\": 0, \"changeBPM\": true")),
       "section 0 changes the tempo to 0, below the 10 a chart may have", {}},
      {"a section's tempo missing", chart("150", notes(1, "0", ", \"changeBPM\": true")),
       "section 0 changes the tempo but has no \"bpm\"", {}},
      // A tempo kept unchanged needs none.
      {"a section's tempo 0 unused", chart("150", notes(1, "0", ", \"bpm\": 0")), "", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::Assets::clear();
    addText(id, r.text);
    Strings lines;
    rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
    rt::Ref<rt::Record> loaded;
    const std::string error = errorOf([&] { loaded = Song::loadFromJson("t", "t"); });
    rt::setTraceSink(nullptr);
    if (!r.error.empty()) {
      EXPECT_EQ(error, "Cannot load chart " + id + ": " + r.error);
      continue;
    }
    ASSERT_EQ(error, "");
    ASSERT_EQ(lines.size(), r.said.size() + 2);  // after the two loading lines
    for (size_t i = 0; i < r.said.size(); ++i) EXPECT_TRUE(lines[i + 2].ends_with(r.said[i])) << lines[i + 2];
    EXPECT_LE(rt::valueToFloat(loaded->get("bpm")), game::ChartBounds::MAX_BPM);
    for (const rt::Value& section : loaded->get("notes").as<rt::Array>()->items) {
      EXPECT_FALSE(rt::valueToFloat(section.as<rt::Record>()->get("bpm")) > game::ChartBounds::MAX_BPM);
      for (const rt::Value& note : section.as<rt::Record>()->get("sectionNotes").as<rt::Array>()->items)
        EXPECT_LE(note.as<rt::Array>()->get(2).asNumber(), game::ChartBounds::MAX_HOLD_MS);
    }
  }
}

namespace {

// Charts read through the kit's own store, which knows the files' stamps
// (the fixture's logging store keeps none, so nothing it reads is kept).
class ChartCacheTest : public SongLoaderTest {
 protected:
  static constexpr const char* ID = "assets/data/t/t.json";
  void SetUp() override {
    SongLoaderTest::SetUp();
    game::ChartCache::clear();
    logging_ = game::AssetStore::install(nullptr);
    file_ = storage / "t.json";
    write(kChart);
    platform::Assets::registerFile(ID, "TEXT", file_.string());
  }
  void TearDown() override {
    game::AssetStore::install(logging_);
    game::ChartCache::clear();
    SongLoaderTest::TearDown();
  }
  // The file written again; its time moved on by a second, as the file
  // clock may not have ticked since the last write.
  void write(const std::string& text) {
    const bool existed = std::filesystem::exists(file_);
    const auto before = existed ? std::filesystem::last_write_time(file_) : std::filesystem::file_time_type();
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    if (existed) std::filesystem::last_write_time(file_, before + std::chrono::seconds(1));
  }
  static rt::Ref<rt::Record> load() { return Song::loadFromJson("t", "t"); }

  std::shared_ptr<game::AssetStore> logging_;
  std::filesystem::path file_;
};

TEST_F(ChartCacheTest, AChartReadTwiceIsParsedOnceUntilItsFileChanges) {
  const rt::Ref<rt::Record> first = load();
  ASSERT_TRUE(first);
  // Parsed once: the second read is the same record, whoever reads it.
  EXPECT_EQ(load().get(), first.get());
  // A new stamp reads the file again: a new size, then the same size with
  // other text (only the time tells them apart).
  std::string text = kChart;
  text.replace(text.find("\"Tutorial\""), 10, "\"Tutorial II\"");
  write(text);
  const rt::Ref<rt::Record> second = load();
  ASSERT_TRUE(second);
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(second->get("song"), rt::Value("Tutorial II"));
  text.replace(text.find("II"), 2, "IV");
  write(text);
  EXPECT_EQ(load()->get("song"), rt::Value("Tutorial IV"));
  EXPECT_EQ(load().get(), load().get());
  // The file registered again (a library or an entry changed) reads it again.
  const rt::Ref<rt::Record> kept = load();
  platform::Assets::registerFile(ID, "TEXT", file_.string());
  EXPECT_NE(load().get(), kept.get());
}

TEST_F(ChartCacheTest, ADamagedChartGivesItsMessageOnEveryRead) {
  ASSERT_TRUE(load());
  const std::string prefix = std::string("Cannot load chart ") + ID + ": ";
  struct Row {
    const char* what;
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      {"unclosed chart", "{\"song\": {\"bpm\": 1}",
       "invalid JSON at line 1, column 20 (syntax error while parsing object - unexpected end of input; expected '}')"},
      {"no song", "{\"Song\": {}}", "no \"song\" object"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    write(r.text);
    for (int read = 0; read < 2; ++read) EXPECT_EQ(errorOf([] { load(); }), prefix + r.error);
  }
  // A clamped chart loads, and says what it clamped each time it is read.
  write("{\"song\": {\"song\": \"T\", \"bpm\": 1e9, \"notes\": []}}");
  for (int read = 0; read < 2; ++read) {
    const std::vector<std::string> lines = traced([] { load(); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("Clamped in chart"), std::string::npos) << lines[2];
  }
  // Mended, it is read and kept again.
  write(kChart);
  EXPECT_EQ(load().get(), load().get());
}

// The game's form, as free play reads it, is kept by the same stamps.
TEST_F(ChartCacheTest, TheChartsOwnFormIsReadOnceUntilItsFileChangesToo) {
  const std::shared_ptr<const game::Chart> first = Song::loadChart("t", "t");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->songName(), "Tutorial");
  EXPECT_EQ(Song::loadChart("t", "t").get(), first.get());
  std::string text = kChart;
  text.replace(text.find("\"Tutorial\""), 10, "\"Tutorial II\"");
  write(text);
  const std::shared_ptr<const game::Chart> second = Song::loadChart("t", "t");
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(second->songName(), "Tutorial II");
  // Both forms of one file agree.
  EXPECT_EQ(load()->get("song"), rt::Value("Tutorial II"));
}

// A file the chart cannot be read from says why, not "not found", before
// anything of it is read: a pipe would block the reader, and a sparse file
// of 3 GB would be read whole first.
TEST_F(ChartCacheTest, AFileThatCannotHoldAChartSaysWhy) {
  const std::string prefix = std::string("Cannot load chart ") + ID + ": ";
  const std::filesystem::path pipe = storage / "pipe.json", huge = storage / "huge.json", folder = storage / "dir.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(huge, std::ios::binary) << kChart;
  std::filesystem::resize_file(huge, uintmax_t(3) << 30);
  std::filesystem::create_directories(folder);
  struct Row {
    const char* what;
    std::filesystem::path file;
    std::string error;
  };
  const Row rows[] = {
      {"a pipe", pipe, "is not a regular file (a pipe, device or socket)"},
      {"3 GB", huge, "is 3221225472 bytes, past the 16777216 a chart may have"},
      {"a folder", folder, "is a folder"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::Assets::registerFile(ID, "TEXT", r.file.string());
    EXPECT_EQ(errorOf([] { load(); }), prefix + r.error);
    EXPECT_EQ(errorOf([] { Song::loadChart("t", "t"); }), prefix + r.error);
  }
}

}  // namespace
