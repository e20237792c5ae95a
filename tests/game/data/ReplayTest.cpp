// Replay files: the name and the exact line written, what stays in memory,
// a write that fails, and files that are missing, outside the folder, not
// an object or short of keys; the checked view over what was read.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "ReplayFixture.h"
#include "game/data/Conductor.h"
#include "game/data/PlayerNotice.h"
#include "game/data/ReplayFileName.h"
#include "game/data/ReplayView.h"
#include "game/play/SongSetup.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Date.h"
#include "runtime/Reflect.h"

namespace {

using game::Ana;
using game::Analysis;
using game::Replay;
using game::ReplayView;

// The number is the fixture's kClock in milliseconds, so the two have to change together.
constexpr const char* kTestSongFile = "replay-Test Song-time1627581909000.tolvaReplay";

rt::Value list(std::vector<rt::Value> items) { return rt::Value(rt::newArray(std::move(items))); }

// A small recorded song that the tests save, with values chosen for how they are written: whole
// numbers of both kinds, a hold piece, a miss, and a press without a usable time.
class ReplayFileTest : public gametest::ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    setSetting("scrollSpeed", 1);
    setSetting("downscroll", false);
    game::songSetup().storyDifficulty = 2;
    // 1200.0 is a floating number and 1500 an integer. The file has to keep them apart, as
    // "1200.0" and "1500", for a value to read back with its kind.
    notes = rt::newArray({list({1000.5, 0, 1, 12.25}), list({1200.0, -1, 2, -3}), list({1500, 0, 3, 166})});
    analysis = rt::New<Analysis>();
    analysis->add(rt::New<Ana>(1000.5, rt::newArray({1000.5, 1, 0}), true, "sick", 1));
    analysis->add(rt::New<Ana>(1499.75, nullptr, false, "miss", 3));
    // JSON has no NaN, so this time is written as null and the entry no longer passes the view's
    // checks after loading.
    analysis->add(rt::New<Ana>(std::numeric_limits<double>::quiet_NaN(), nullptr, false, "miss", 0));
  }
  rt::Ref<Replay> save() {
    // "na" is the path until a save succeeds, which is how the tests below tell a written replay
    // from a failed one.
    auto rep = rt::New<Replay>("na");
    rep->SaveReplay(notes, {"sick", "sick", "miss"}, analysis);
    return rep;
  }
  rt::Ref<rt::Array> notes;
  rt::Ref<Analysis> analysis;
};

TEST_F(ReplayFileTest, ASavedReplayIsOneExactLineUnderItsName) {
  rt::Ref<Replay> rep = save();
  EXPECT_EQ(rep->path(), kTestSongFile);
  EXPECT_EQ(fileText(kTestSongFile),
            R"({"timestamp":"2021-07-29 18:05:09","noteSpeed":2.2,"replayGameVer":"1.2",)"
            R"("songNotes":[[1000.5,0,1,12.25],[1200.0,-1,2,-3],[1500,0,3,166]],"sf":10,)"
            R"("ana":{"anaArray":[{"hitTime":1000.5,"nearestNote":[1000.5,1,0],"hit":true,"hitJudge":"sick","key":1},)"
            R"({"hitTime":1499.75,"nearestNote":null,"hit":false,"hitJudge":"miss","key":3},)"
            R"({"hitTime":null,"nearestNote":null,"hit":false,"hitJudge":"miss","key":0}]},)"
            R"("isDownscroll":false,"songDiff":2,"songName":"Test Song","songJudgements":["sick","sick","miss"]})");
  // In memory: the file's record, with the live analysis.
  EXPECT_EQ(rep->replay()->keys(), (std::vector<std::string>{"timestamp", "noteSpeed", "replayGameVer", "songNotes", "sf",
                                                           "ana", "isDownscroll", "songDiff", "songName",
                                                           "songJudgements"}));
  EXPECT_EQ(rep->replay()->get("timestamp"), rt::Value("2021-07-29 18:05:09"));
  // The analysis in the record is the very object passed in, while the notes are a separate array:
  // a later push to the caller's list does not reach the record.
  EXPECT_EQ(rep->replay()->get("ana").asObject(), analysis.get());
  EXPECT_NE(rep->replay()->get("songNotes").asObject(), notes.get());
}

TEST_F(ReplayFileTest, NoteSpeedIsTheSettingOnlyAboveOne) {
  struct Row {
    // Just the settings above 1 are taken, 3 and 2.5. The values 1 and 0.5 and the text fall back
    // to the 2.2 of the chart.
    rt::Value setting;
    rt::Value speed;
  };
  for (const Row& row : {Row{1, 2.2}, Row{3, 3}, Row{0.5, 2.2}, Row{2.5, 2.5}, Row{"fast", 2.2}}) {
    setSetting("scrollSpeed", row.setting);
    EXPECT_EQ(save()->replay()->get("noteSpeed"), row.speed) << row.setting.toString();
  }
}

TEST_F(ReplayFileTest, ASongNameIsMadeSafeForTheFileNameOnly) {
  game::songSetup().song()->set("song", rt::Value("a/b:c"));
  game::songSetup().setSong(game::songSetup().song());  // read again
  rt::Ref<Replay> rep = save();
  EXPECT_EQ(rep->path(), "replay-a-b-c-time1627581909000.tolvaReplay");
  // The record keeps the name as the chart has it; the dashes are for the file name.
  EXPECT_EQ(rep->replay()->get("songName"), rt::Value("a/b:c"));
  EXPECT_TRUE(std::filesystem::is_regular_file(replayFolder() / rep->path()));
  struct Row {
    std::string name, safe;
  };
  // Each forbidden character becomes one dash, counted by character and not by byte: the two bytes
  // of the C1 control give a single dash. The limit is 150 bytes and does not split a character:
  // 149 + 2 is too long and drops the é, while 148 + 2 fits exactly and drops the b.
  const Row rows[] = {
      {"Dad Battle", "Dad Battle"},
      {"..", ".."},
      {"x\\y?z*<>|\"", "x-y-z-----"},
      {"tab\there\nnew\x7f", "tab-here-new-"},
      {"\xc2\x85next", "-next"},  // a C1 control character
      {std::string(149, 'a') + "\xc3\xa9", std::string(149, 'a')},  // é would pass 150 bytes
      {std::string(148, 'a') + "\xc3\xa9" + "b", std::string(148, 'a') + "\xc3\xa9"},
  };
  for (const Row& row : rows) EXPECT_EQ(game::fileNameSafeSongName(row.name), row.safe) << row.name;
}

// A disk that takes no more (failing at any step): one line and the
// player's notice give the reason; the record stays usable, and the replays
// already saved stay as they were.
TEST_F(ReplayFileTest, AFailedWriteIsToldWithItsReasonAndTheRecordStaysUsable) {
  // An earlier replay in the same folder. The listing at the end of each round must hold this name
  // alone, so a temporary file left behind by the failed write would show up too.
  std::ofstream(replayFolder() / "replay-Old-time1.tolvaReplay") << "{\"songName\":\"Old\"}";
  for (platform::WriteStep failing : {platform::WriteStep::Open, platform::WriteStep::Write,
                                      platform::WriteStep::Sync, platform::WriteStep::Rename}) {
    SCOPED_TRACE(int(failing));
    // Notices outlast a round, so without this the count of one below would fail from the second
    // step on.
    game::PlayerNotice::resetForTests();
    platform::setWriteFailureHook([&](platform::WriteStep step) { return step == failing; });
    rt::Ref<Replay> rep;
    std::vector<std::string> lines = traced([&] { rep = save(); });
    // Removed before the first assertion: a failing ASSERT leaves the test at once, and the hook
    // would stay installed with a reference to a loop variable that is gone.
    platform::setWriteFailureHook(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr("Could not write the replay "));
    EXPECT_THAT(lines[0], testing::EndsWith(": No space left on device"));
    ASSERT_EQ(game::PlayerNotice::shown().size(), 1u);
    EXPECT_EQ(game::PlayerNotice::shown()[0].text, "The replay of this song could not be saved (No space left on device).");
    // No file exists under the new name, so the path is not changed, yet the record below already
    // holds the new timestamp, notes and analysis.
    EXPECT_EQ(rep->path(), "na");
    EXPECT_EQ(rep->replay()->get("timestamp"), rt::Value("2021-07-29 18:05:09"));
    EXPECT_EQ(rep->replay()->get("ana").asObject(), analysis.get());
    ReplayView view(rep->replay());
    EXPECT_EQ(view.noteCount(), 3u);
    EXPECT_EQ(view.judgement(2), "miss");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(replayFolder())) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"replay-Old-time1.tolvaReplay"});
  }
}

TEST_F(ReplayFileTest, AValueNestedTooDeepIsNotWrittenButKept) {
  rt::Ref<rt::Array> self = rt::newArray();
  // Following this list would never end, so the writer can only stop at its depth limit, which the
  // message gives as 256.
  self->push(rt::Value(self));  // a list that holds itself
  notes->push(rt::Value(self));
  rt::Ref<Replay> rep;
  std::vector<std::string> lines = traced([&] { rep = save(); });
  self->items.clear();  // breaks the cycle for the leak check
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nested deeper than 256"), std::string::npos) << lines[0];
  EXPECT_EQ(rep->path(), "na");
  // Three notes from the fixture and the endless one: the record keeps even the value that could
  // not be written.
  EXPECT_EQ(ReplayView(rep->replay()).noteCount(), 4u);
}

TEST_F(ReplayFileTest, LoadingReadsTheFileBackAndSaysWhatItRead) {
  save();
  rt::Ref<Replay> rep;
  std::vector<std::string> lines = traced([&] { rep = Replay::LoadReplay(kTestSongFile); });
  // A load that succeeds traces two lines and one that fails traces three; the tests below rely on
  // that difference.
  ASSERT_EQ(lines.size(), 2u);
  // The traced path is absolute and starts at the working directory, which the fixture has moved
  // into the temporary storage folder.
  const std::string folder = std::filesystem::current_path().generic_string() + "/assets/replays/";
  EXPECT_NE(lines[0].find("loading " + folder + kTestSongFile + " replay..."), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("basic replay data:\nSong Name: Test Song\nSong Diff: 2"), std::string::npos) << lines[1];
  ReplayView view(rep->replay());
  EXPECT_EQ(view.safeFrames(), 10);
  ASSERT_EQ(view.anaCount(), 3u);
  std::optional<game::AnaEntry> first = view.ana(0);
  ASSERT_TRUE(first && first->nearestNote);
  EXPECT_EQ((*first->nearestNote)[0], 1000.5);
  EXPECT_EQ(first->hitJudge, "sick");
  EXPECT_FALSE(view.ana(2)) << "a NaN time was written as null";
}

TEST_F(ReplayFileTest, AReplayThatCannotBeReadKeepsTheDefaultRecord) {
  // This one is valid JSON but not an object, while the next breaks off in the middle. Both must
  // end like a missing file.
  writeFile("array.tolvaReplay", "[1, 2]");
  writeFile("broken.tolvaReplay", "{\"songName\": ");
  std::filesystem::create_directories(storage / "assets" / "x");
  // A readable, well-formed file outside the replay folder. "../x/inside" leads to it, so if the
  // name were followed the song would be "Outside" and not the default.
  std::ofstream(storage / "assets" / "x" / "inside", std::ios::binary) << R"({"songName": "Outside"})";
  for (const char* name : {"missing.tolvaReplay", "../x/inside", "..", ".", "", "sub/inside", "a\\b",
                           "array.tolvaReplay", "broken.tolvaReplay"}) {
    rt::Ref<Replay> rep;
    std::vector<std::string> lines = traced([&] { rep = Replay::LoadReplay(name); });
    ASSERT_EQ(lines.size(), 3u) << name;
    EXPECT_NE(lines[1].find("failed!\n"), std::string::npos) << name << ": " << lines[1];
    // The path keeps the name that was asked for even though nothing was read from it.
    EXPECT_EQ(rep->path(), name);
    EXPECT_EQ(rep->replay()->get("songName"), rt::Value("No Song Found")) << name;
    EXPECT_EQ(rep->replay()->get("songDiff"), rt::Value(1));
  }
}

// What a list row reads: the same lines as a whole load, and the same
// name and difficulty, with nothing else of the file built.
TEST_F(ReplayFileTest, AListingSaysWhatALoadSaysAndHoldsTheNameAndTheDifficulty) {
  save();
  writeFile("broken.tolvaReplay", "{\"songName\": ");
  // The notes stand before the two keys, so a listing has to get past them, and the escaped letter
  // has to be decoded as in a whole load.
  writeFile("escaped.tolvaReplay", R"({"songNotes": [[1, -1, 0, 2.5]], "songDiff": 0, "songName": "T\u00e9st"})");
  // songDiff appears twice, with 2 and then 0. The test does not say which one counts, just that
  // both ways of reading agree.
  writeFile("later.tolvaReplay", R"({"songDiff": 2, "songNotes": [], "songName": "A", "songDiff": 0})");
  for (const char* name : {kTestSongFile, "broken.tolvaReplay", "escaped.tolvaReplay", "later.tolvaReplay",
                           "missing.tolvaReplay", "../x"}) {
    SCOPED_TRACE(name);
    rt::Ref<Replay> whole, listed;
    const std::vector<std::string> wholeLines = traced([&] { whole = Replay::LoadReplay(name); });
    const std::vector<std::string> listedLines = traced([&] { listed = Replay::LoadReplayListing(name); });
    // The traced lines are compared in full, so a change to the messages of one loader has to be
    // made in the other as well.
    EXPECT_EQ(listedLines, wholeLines);
    for (const char* key : {"songName", "songDiff"}) EXPECT_EQ(listed->replay()->get(key), whole->replay()->get(key)) << key;
    // A file that cannot be read keeps the default record either way.
    const bool failed = wholeLines.size() == 3;
    // After a successful listing no further key may be present, which shows that the notes in the
    // file were not kept.
    for (const std::string& key : listed->replay()->keys())
      EXPECT_TRUE(failed || key == "songName" || key == "songDiff") << key;
  }
}

TEST_F(ReplayFileTest, TheDefaultRecordAndTheNamesOfTheClass) {
  // Seven and not the usual ten, so that the "sf" checked below must come from the clock and
  // cannot be a constant.
  game::Conductor::applySafeFrames(7);
  auto rep = rt::New<Replay>("na");
  EXPECT_EQ(rep->replay()->keys(), (std::vector<std::string>{"songName", "songDiff", "noteSpeed", "isDownscroll",
                                                           "songNotes", "songJudgements", "replayGameVer",
                                                           "timestamp", "sf", "ana"}));
  EXPECT_EQ(rep->replay()->get("noteSpeed"), rt::Value(1.5));
  EXPECT_EQ(rep->replay()->get("sf"), rt::Value(7));
  // Before a save the timestamp is a Date object; saving replaces it with text, as the tests above
  // expect.
  auto* date = rep->replay()->get("timestamp").as<rt::Date>();
  ASSERT_TRUE(date);
  EXPECT_EQ(date->getTime(), kClock);
  EXPECT_TRUE(rep->replay()->get("ana").as<Analysis>());
  rt::Value cls = rt::resolveClass("game.data.Replay");
  EXPECT_EQ(rt::getStatic(cls, "version"), rt::Value("1.2"));
  std::vector<rt::Value> args{rt::Value("missing")};
  // Called by name, a file that does not exist still gives back a replay object and not null.
  rt::Value loaded = rt::call(rt::getStatic(cls, "LoadReplay"), rt::Args(args));
  EXPECT_EQ(rt::field(loaded, "path"), rt::Value("missing"));
}

TEST_F(ReplayFileTest, AFileWithoutSomeKeysLoadsWithoutThemAndTheViewChecksEveryRead) {
  // Each entry breaks one rule: the notes include a text, one that is too short and one with a
  // word in place of a number. The first note has five items, one more than the view reads.
  writeFile("short.tolvaReplay", R"({"songName": "Short", "sf": "ten",)"
                                 R"("songNotes": [[1, 2, 3, 4, 5], "x", [1, 2], [1, "a", 3, 4], [0.5, -1, 2, 1e300]],)"
                                 R"("songJudgements": ["sick", 3],)"
                                 R"("ana": {"anaArray": [{"hitTime": 1, "nearestNote": [1, 2], "hit": true,)"
                                 R"("hitJudge": "sick", "key": 2.7}, {"hitTime": "x"}, 5]}})");
  rt::Ref<Replay> rep = Replay::LoadReplay("short.tolvaReplay");
  // Keys the file lacks are not filled in from the default record, so a reader must expect any of
  // them to be absent.
  EXPECT_EQ(rep->replay()->keys(), (std::vector<std::string>{"songName", "sf", "songNotes", "songJudgements", "ana"}));
  ReplayView view(rep->replay());
  EXPECT_EQ(view.safeFrames(), std::nullopt);
  ASSERT_EQ(view.noteCount(), 5u);
  EXPECT_EQ(view.note(0), (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_FALSE(view.note(1));
  EXPECT_FALSE(view.note(2));
  EXPECT_FALSE(view.note(3));
  EXPECT_EQ(view.note(4), (std::array<double, 4>{0.5, -1, 2, 1e300}));
  // An index past the end reads as no value, the same as a malformed entry, so callers need one
  // check for both.
  EXPECT_FALSE(view.note(5));
  EXPECT_EQ(view.judgement(0), "sick");
  EXPECT_FALSE(view.judgement(1));
  EXPECT_FALSE(view.judgement(2));
  ASSERT_EQ(view.anaCount(), 3u);
  std::optional<game::AnaEntry> first = view.ana(0);
  ASSERT_TRUE(first);
  // A nearest note of two items is too short and reads as absent, but the rest of the press stays
  // usable.
  EXPECT_FALSE(first->nearestNote);
  // The fraction is cut off, not rounded: 2.7 becomes 2.
  EXPECT_EQ(first->key, 2);
  EXPECT_FALSE(view.ana(1));
  EXPECT_FALSE(view.ana(2));
  EXPECT_FALSE(view.ana(3));
  // An empty record reads as nothing anywhere.
  ReplayView none(nullptr);
  EXPECT_EQ(none.noteCount() + none.judgementCount() + none.anaCount(), 0u);
  EXPECT_FALSE(none.safeFrames());
}

}  // namespace
