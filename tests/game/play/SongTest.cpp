// Song generation, the offset file, the strum arrows, the song's start and
// the vocal resync (the shipped songs over the fake audio backend).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/GxG.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/ui/GxBar.h"
#include "game/data/ChartBounds.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Song.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/SongClock.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/content/ContentFixture.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

using gxtest::SoundAccess;

namespace {

namespace fs = std::filesystem;
using game::Note;
using game::PlayState;
using gametest::ClockIn;
using gametest::HudIn;
using gametest::LanesIn;
using gametest::StageIn;

// Builds charts in memory as script records, sets them as the current song and has a new play
// state generate its notes, which are then compared with values worked out by hand. The log lines
// of both steps are collected, since several rules show only there: skipped notes, offset files
// found or created. Arrow tests call the arrow generator on hand-made groups and step the tweens
// frame by frame. Music tests play a shipped song on a fake audio backend whose time moves when
// the test moves it. Song offset, current song and Optimize are static, so tests set them before
// generating.
rt::Value entry(std::vector<rt::Value> items) { return rt::Value(rt::New<rt::Array>(std::move(items))); }

// With mustHit true, lanes 0 to 3 belong to the player and 4 to 7 to the opponent; with false the
// two halves change places.
rt::Value section(bool mustHit, std::vector<rt::Value> notes) {
  auto s = rt::New<rt::Record>();
  s->set("mustHitSection", mustHit);
  s->set("sectionNotes", rt::Value(rt::New<rt::Array>(std::move(notes))));
  return rt::Value(s);
}

class SongTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game::Paths::setCurrentLevel("week1");
  }

  // A new state with a chart of these sections at 120 bpm, generated.
  rt::Ref<PlayState> generated(const std::string& song, std::vector<rt::Value> sections, bool voices = false) {
    rt::Ref<rt::Record> chart = chartOf(song, voices ? R"("needsVoices": true)" : "");
    if (voices) chart->set("needsVoices", true);
    chart->set("notes", rt::Value(rt::New<rt::Array>(std::move(sections))));
    // Assigns instead of appending, so each call starts a fresh log and count() speaks for the
    // latest chart alone.
    lines = traced([&] { game::songSetup().setSong(chart); });
    return generatedFromChart();
  }
  rt::Ref<PlayState> generatedFromChart() {
    rt::Ref<PlayState> state = rt::New<PlayState>();
    // The fixture's own reference keeps the state alive when a test ignores the returned one.
    states.push_back(state);
    std::vector<std::string> generating = traced([&] { state->generateSong(""); });
    // Appended, so that messages from setting the chart and from generating the notes can be
    // counted together.
    lines.insert(lines.end(), generating.begin(), generating.end());
    return state;
  }
  // Lines that contain text.
  int count(const std::string& text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  // The path is relative, so it depends on the working directory, as the paths in the expected log
  // lines do.
  static fs::path dataFolder(const std::string& folder) { return fs::path("assets/data") / folder; }
  // A set makes the comparison independent of the order in which the file system lists entries.
  // The iterator throws if the folder doesn't exist.
  static std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  std::vector<std::string> lines;
};

TEST_F(SongTest, ChartEntriesBecomeNotesAndSustainPieces) {
  // Lane 6 in a must-hit section is lane 2 of the opponent, while lane 4 in the other kind is lane
  // 0 of the player. The 300 ms hold covers 300 / 125 = 2.4 steps, so it gets two pieces, at 625
  // and 750.
  rt::Ref<PlayState> s = generated("Gen Test", {section(true, {entry({500, 6, 0}), entry({500, 1, 300}),
                                                               entry({700, 2, 100})}),
                                                section(false, {entry({40, 4, 0}), entry({900, 3})})});
  // At 120 bpm a beat lasts 60000 / 120 = 500 ms, and a step is a quarter of that.
  EXPECT_EQ(game::Conductor::stepCrochet, 125);
  EXPECT_EQ(s->curSong(), "Gen Test");
  EXPECT_TRUE(LanesIn::generatedMusic(*s));
  ASSERT_TRUE(LanesIn::notes(*s));
  // Generating only fills the waiting list; the group of notes on screen starts empty.
  EXPECT_EQ(LanesIn::notes(*s)->length, 0);
  EXPECT_EQ(count("loaded vocals"), 1);

  struct Want {
    double time;
    int32_t lane;
    bool mustPress;
    bool sustain;
  };
  // [700, 2, 100]: under one step, no piece; [900, 3] reads its missing length as 0.
  const std::vector<Want> want = {{40, 0, true, false},   {500, 2, false, false}, {500, 1, true, false},
                                  {625, 1, true, true},   {700, 2, true, false},  {750, 1, true, true},
                                  {900, 3, false, false}};
  ASSERT_EQ(LanesIn::unspawnNotes(*s).size(), want.size());
  // Two notes share the time 500 and may come in either order, so lanes and sides are compared as
  // multisets, while times are checked by position.
  std::multiset<std::tuple<double, int32_t, bool, bool>> got, expected;
  for (size_t i = 0; i < want.size(); ++i) {
    const Note& n = *LanesIn::unspawnNotes(*s)[i];
    EXPECT_EQ(n.strumTime(), want[i].time) << i;  // sorted; equal times in either order
    got.insert({n.strumTime(), n.noteData(), n.mustPress(), n.isSustainNote()});
    expected.insert({want[i].time, want[i].lane, want[i].mustPress, want[i].sustain});
    EXPECT_EQ(n.scrollFactor->x, 0);
    EXPECT_EQ(n.scrollFactor->y, 0);
  }
  EXPECT_EQ(got, expected);
  for (const auto& n : LanesIn::unspawnNotes(*s)) {
    // Lanes are 112 px apart starting at 50, and the player's side lies 640 px further right: lane
    // 1 is at 162 for the opponent and 802 for the player.
    const double laneX = 50 + 112.0 * n->noteData();
    if (!n->isSustainNote()) { EXPECT_EQ(n->x, laneX + (n->mustPress() ? 640 : 0)) << n->strumTime(); }
  }
  // Pieces stand 640 px right of where an opponent's piece would.
  for (const auto& n : LanesIn::unspawnNotes(*s)) {
    if (!n->isSustainNote()) continue;
    // A sustain piece sets an x of its own when constructed. Building a lone one gives that value
    // without repeating its arithmetic here.
    rt::Ref<Note> alone = rt::New<Note>(n->strumTime(), n->noteData(), nullptr, true);
    EXPECT_EQ(n->x, alone->x + 640);
    EXPECT_EQ(n->sustainLength(), 0);
  }
  // The held note keeps its length; each piece follows the last note made.
  for (const auto& n : LanesIn::unspawnNotes(*s))
    if (!n->isSustainNote() && n->strumTime() == 500 && n->noteData() == 1) { EXPECT_EQ(n->sustainLength(), 300); }
  // The first piece follows the held note and the second follows the first piece, all in lane 1,
  // so a link to another lane's note would show.
  for (const auto& n : LanesIn::unspawnNotes(*s))
    if (n->isSustainNote()) { EXPECT_EQ(n->get_prevNote()->noteData(), 1); }
}

TEST_F(SongTest, TheGlobalOffsetShiftsTimesAndNothingGoesBelowZero) {
  setSetting("offset", rt::Value(-50));
  rt::Ref<PlayState> s = generated("Gen Test", {section(true, {entry({20, 0, 0}), entry({300, 1, 0})})});
  ASSERT_EQ(LanesIn::unspawnNotes(*s).size(), 2u);
  // 20 - 50 would be -30, which is raised to 0; the second note simply becomes 300 - 50 = 250.
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[0]->strumTime(), 0);
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[1]->strumTime(), 250);
}

TEST_F(SongTest, OptimizeDropsTheOpponentsNotes) {
  game::PlayStateChangeables::Optimize = true;
  // Lane 5 in the first section and lane 0 in the second are the opponent's. The 300 ms hold goes
  // with its note, so none of its pieces may remain either.
  rt::Ref<PlayState> s = generated("Gen Test", {section(true, {entry({100, 5, 300}), entry({200, 1, 0})}),
                                                section(false, {entry({300, 0, 0}), entry({400, 4, 0})})});
  ASSERT_EQ(LanesIn::unspawnNotes(*s).size(), 2u);
  for (const auto& n : LanesIn::unspawnNotes(*s)) EXPECT_TRUE(n->mustPress());
}

TEST_F(SongTest, EntriesWithoutAUsableTimeOrLaneAreSkipped) {
  rt::Ref<PlayState> s = generated(
      "Gen Test", {section(true, {entry({100, -1, 0}), entry({NAN, 0, 0}), entry({100, 9, 0}), entry({100, INFINITY}),
                                  entry({"200", 1, 0}), entry({200, 1, NAN}), entry({300, 6.5, 0}), entry({300, 7.5, 0})})});
  // Skipped are lane -1, a NaN time, lane 9, an infinite lane, a time given as a string, and lane
  // 7.5. The last shows that the range is checked before the fraction is cut off: 7.5 lies above 7
  // and is refused, while 6.5 passes and becomes 6.
  EXPECT_EQ(count("Skipped note"), 6);
  ASSERT_EQ(LanesIn::unspawnNotes(*s).size(), 2u);
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[0]->strumTime(), 200);
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[0]->sustainLength(), 0);  // a non-finite length counts as 0
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[1]->noteData(), 2);       // 6.5 is lane 2 of the other singer
  EXPECT_FALSE(LanesIn::unspawnNotes(*s)[1]->mustPress());
}

// The chart set by name (a script's, the editor's) is read and checked as a
// loaded one is: the lanes play what the record says, and a record the
// reader refuses raises its reason and leaves the chart that was set.
TEST_F(SongTest, AChartSetByNameIsReadAndCheckedAsALoadedOne) {
  const rt::Value play = rt::resolveClass("game.play.PlayState");
  rt::Ref<rt::Record> chart = chartOf("By Name", R"("bpm": 2e9, "speed": 3)");
  chart->set("notes", rt::Value(rt::New<rt::Array>(std::vector<rt::Value>{section(true, {entry({100, 1, 0})})})));
  rt::setStatic(play, "SONG", rt::Value(chart));
  // The static returns the very record that was set, so a script that keeps a reference goes on
  // seeing the chart in use.
  EXPECT_EQ(rt::getStatic(play, "SONG").asObject(), chart.get());
  EXPECT_EQ(game::songSetup().chart().songName(), "By Name");
  EXPECT_EQ(game::songSetup().chart().speed, 3);
  EXPECT_EQ(game::songSetup().chart().noteCount(), 1u);
  // Clamped in both forms: the script reads the tempo the game plays.
  EXPECT_EQ(game::songSetup().chart().bpm, game::ChartBounds::MAX_BPM);
  // The clamped tempo is written back into the script's record, so the two forms can't disagree
  // about the speed of the song.
  EXPECT_EQ(chart->get("bpm"), rt::Value(game::ChartBounds::MAX_BPM));
  for (const char* tempo : {R"("bpm": 0)", R"("bpm": "fast")", R"("bpm": null)"}) {
    SCOPED_TRACE(tempo);
    // Stays empty if nothing is thrown, and then the check of the message's beginning fails.
    std::string error;
    try {
      rt::setStatic(play, "SONG", rt::Value(chartOf("Refused", tempo)));
    } catch (const rt::Error& e) {
      error = e.what();
    }
    EXPECT_TRUE(error.starts_with("Cannot load chart: ")) << error;
    // The refused record must not have replaced anything: both the script's record and the chart
    // read from it are still the earlier ones.
    EXPECT_EQ(game::songSetup().song().get(), chart.get());
    EXPECT_EQ(game::songSetup().chart().songName(), "By Name");
  }
}

TEST_F(SongTest, OffsetFileNamesAreReadAsPlainDecimals) {
  struct Case {
    const char* name;
    std::optional<double> offset;
  };
  // The longest decimal at the start of the name counts, and whatever follows is ignored: "0x10"
  // stops at the x and gives 0, "5e" gives 5, and "12.offsetx" still gives 12. A leading blank and
  // a plus sign are accepted. Words such as nan and inf, and numbers too large for a double, give
  // no value.
  const std::vector<Case> cases = {{"7.offset", 7},       {"2.25.offset", 2.25}, {"-8.offset", -8},
                                   {" +3.5e1.offset", 35}, {"12.offsetx", 12},    {"x.offset", std::nullopt},
                                   {"nan.offset", std::nullopt}, {"inf.offset", std::nullopt},
                                   {"1e999.offset", std::nullopt}, {".offset", std::nullopt},
                                   {"0x10.offset", 0}, {"5e.offset", 5}};
  for (const Case& c : cases) EXPECT_EQ(game::offsetFromName(c.name), c.offset) << c.name;
  EXPECT_EQ(game::offsetFileName(0), "0.offset");
  EXPECT_EQ(game::offsetFileName(-3), "-3.offset");
  // Whole numbers are written without a decimal point and fractions with just the digits needed,
  // so these names read back as the same offset.
  EXPECT_EQ(game::offsetFileName(12.5), "12.5.offset");
}

TEST_F(SongTest, TheSongsOffsetFileIsFoundOrCreated) {
  struct Case {
    const char* file;
    double offset;
  };
  for (const Case& c : std::vector<Case>{{"7.offset", 7}, {"2.25.offset", 2.25}, {"-8.offset", -8}, {"x.offset", 0},
                                         {"nan.offset", 0}}) {
    SCOPED_TRACE(c.file);
    // Removes the previous round's file, so the folder holds exactly one candidate.
    fs::remove_all(dataFolder("offset-song"));
    fs::create_directories(dataFolder("offset-song") / "a.offset");  // a folder is no offset file
    std::ofstream(dataFolder("offset-song") / c.file).put('\n');
    // A value none of the cases expects, so a 0 or 7 afterwards must have come from reading the
    // file.
    game::SongClock::songOffset = 1;
    rt::Ref<PlayState> s = generated("Offset Song", {section(true, {entry({100, 0, 0})})});
    EXPECT_EQ(game::SongClock::songOffset, c.offset);
    EXPECT_FALSE(std::isnan(LanesIn::unspawnNotes(*s)[0]->strumTime()));
    EXPECT_EQ(count(std::string("Found offset file: assets/data/offset-song/") + c.file), 1);
    // In this table an offset of 0 occurs only for names without a usable number, so the same
    // value tells whether the message is due.
    EXPECT_EQ(count("names no number"), c.offset == 0 ? 1 : 0);
  }
  EXPECT_EQ(game::SongClock::songOffset, 0);

  // An empty folder gets a file named after the offset in force, once.
  fs::remove_all(dataFolder("offset-song"));
  fs::create_directories(dataFolder("offset-song"));
  // No file exists now, so the offset in force has to survive and give the new file its name.
  game::SongClock::songOffset = 7;
  rt::Ref<PlayState> s = generated("Offset Song", {section(true, {entry({100, 0, 0})})});
  EXPECT_EQ(count("Offset file not found. Creating one @: assets/data/offset-song/"), 1);
  EXPECT_EQ(entriesOf(dataFolder("offset-song")), std::set<std::string>{"7.offset"});
  // The number is carried by the name alone; the file itself stays empty.
  EXPECT_EQ(fs::file_size(dataFolder("offset-song") / "7.offset"), 0u);
  EXPECT_EQ(game::SongClock::songOffset, 7);
  // The song's offset is added to each note's time: 100 + 7.
  EXPECT_EQ(LanesIn::unspawnNotes(*s)[0]->strumTime(), 107);
  // The file made by the previous call is found this time, and since the log starts afresh, "not
  // found" must count 0.
  generated("Offset Song", {});
  EXPECT_EQ(count("Found offset file: assets/data/offset-song/7.offset"), 1);
  EXPECT_EQ(count("not found"), 0);
}

TEST_F(SongTest, AChartNameThatLeavesTheDataFolderListsAndWritesNothing) {
  // Taken before any chart is generated, so a file or folder left behind by one of the names below
  // would show as a difference.
  const std::set<std::string> assets = entriesOf("assets"), data = entriesOf("assets/data");
  for (const char* song : {"../evil", "a/b", "a\\b", ""}) {
    SCOPED_TRACE(song);
    // Must still be 3 afterwards: a name that is turned away neither reads an offset nor resets
    // the one in force.
    game::SongClock::songOffset = 3;
    generated(song, {section(true, {entry({100, 0, 0})})});
    EXPECT_EQ(count("Found offset file"), 0);
    EXPECT_EQ(count("Creating one"), 0);
    EXPECT_EQ(game::SongClock::songOffset, 3);
  }
  EXPECT_EQ(entriesOf("assets"), assets);
  EXPECT_EQ(entriesOf("assets/data"), data);
  EXPECT_FALSE(fs::exists("evil"));
}

TEST_F(SongTest, AnUnwritableFolderIsLoggedAndTheSongGoesOn) {
  fs::create_directories(dataFolder("locked"));
  // Reading and entering stay allowed, so the folder can be listed and found empty; just creating
  // the file fails.
  fs::permissions(dataFolder("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  rt::Ref<PlayState> s = generated("Locked", {section(true, {entry({100, 0, 0})})});
  // Restored before the checks, so the folder can be removed again whatever they find.
  fs::permissions(dataFolder("locked"), fs::perms::owner_all);
  // Root may write regardless of the permission bits, so the message is expected only under
  // another user.
  if (::geteuid() != 0) { EXPECT_EQ(count("Cannot write the offset file assets/data/locked/0.offset"), 1); }
  EXPECT_TRUE(LanesIn::generatedMusic(*s));
  EXPECT_EQ(LanesIn::unspawnNotes(*s).size(), 1u);
}

// ---- Strum arrows ------------------------------------------------------------------

class ArrowTest : public SongTest {
 protected:
  // Supplies just what generateStaticArrows() needs, a strum line and three groups, in place of a
  // full create(). The groups are static and replaced on each call, so counts start from zero
  // every time.
  rt::Ref<PlayState> arrows(std::initializer_list<int32_t> sides, double strumY = 50) {
    rt::Ref<PlayState> s = rt::New<PlayState>();
    states.push_back(s);
    LanesIn::strumLine(*s) = rt::New<gx::GxSprite>(0, strumY);
    game::NoteLanes::strumLineNotes = rt::New<PlayState::SpriteGroup>();
    game::NoteLanes::playerStrums = rt::New<PlayState::SpriteGroup>();
    game::NoteLanes::cpuStrums = rt::New<PlayState::SpriteGroup>();
    for (int32_t side : sides) s->generateStaticArrows(side);
    return s;
  }
  static gx::GxSprite& arrow(int32_t i) { return *game::NoteLanes::strumLineNotes->memberAt(i); }
  // Returns an animation's frame indexes. A name that doesn't exist gives an empty list and leaves
  // rate as it was.
  static std::vector<int32_t> frames(gx::GxSprite& a, const std::string& name, double* rate = nullptr) {
    std::vector<int32_t> out;
    rt::Ref<gx::GxAnimation> anim = a.animation->getByName(name);
    for (int32_t i = 0; anim && i < anim->get_numFrames(); ++i) out.push_back(anim->frameAt(i));
    if (rate && anim) *rate = anim->frameRate;
    return out;
  }
};

TEST_F(ArrowTest, ArrowsStandByLaneAndSide) {
  struct Case {
    int32_t side;
    bool optimize;
    double firstX;
    int32_t count;
  };
  // The player's first arrow is at 50 + 640 = 690. With Optimize it moves left by 275 to 415, and
  // the opponent gets no arrows at all.
  for (const Case& c : std::vector<Case>{{0, false, 50, 4}, {1, false, 690, 4}, {1, true, 415, 4}, {0, true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.side) + (c.optimize ? " optimized" : ""));
    game::PlayStateChangeables::Optimize = c.optimize;
    arrows({c.side});
    ASSERT_EQ(game::NoteLanes::strumLineNotes->length, c.count);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(arrow(i).x, c.firstX + 112 * i);
      EXPECT_EQ(arrow(i).ID, i);
      EXPECT_EQ(arrow(i).animation->get_name(), "static");
      EXPECT_EQ(arrow(i).scrollFactor->x, 0);
    }
  }
  game::PlayStateChangeables::Optimize = false;
  arrows({0, 1});
  ASSERT_EQ(game::NoteLanes::strumLineNotes->length, 8);
  ASSERT_EQ(game::NoteLanes::cpuStrums->length, 4);
  ASSERT_EQ(game::NoteLanes::playerStrums->length, 4);
  for (int32_t i = 0; i < 4; ++i) {
    // The side groups hold the same sprites as the common group, not copies: the first four are
    // the opponent's and the next four the player's, because side 0 was generated first.
    EXPECT_EQ(game::NoteLanes::cpuStrums->memberAt(i), &arrow(i));
    EXPECT_EQ(game::NoteLanes::playerStrums->memberAt(i), &arrow(4 + i));
  }
  arrows({2});  // no side group
  // The arrows still join the common group, so code that walks the side groups would not reach
  // them.
  EXPECT_EQ(game::NoteLanes::strumLineNotes->length, 4);
  EXPECT_EQ(game::NoteLanes::cpuStrums->length + game::NoteLanes::playerStrums->length, 0);
}

TEST_F(ArrowTest, OutsideStoryModeArrowsEnterOneAfterAnother) {
  game::songSetup().setSong(chartOf("Arrows"));
  // In story mode the arrows are placed at once, fully visible on the strum line, with no
  // entrance.
  game::songSetup().isStoryMode = true;
  arrows({1}, 555);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(arrow(i).y, 555);
    EXPECT_EQ(arrow(i).alpha, 1);
  }
  game::songSetup().isStoryMode = false;
  arrows({1}, 555);
  for (int32_t i = 0; i < 4; ++i) {
    // The entrance starts 10 px above the strum line and invisible, then moves down and fades in.
    EXPECT_EQ(arrow(i).y, 545);
    EXPECT_EQ(arrow(i).alpha, 0);
  }
  // Game steps of 1/60 s move the tweens.
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) frame(1000.0 / 60);
  };
  run(27);  // 0.45 s
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(arrow(i).y, 545) << i;
  run(6);  // 0.55 s: lane 0 has begun
  EXPECT_GT(arrow(0).y, 545);
  EXPECT_EQ(arrow(1).y, 545);
  // 27 + 6 + 30 = 63 steps make 1.05 s. Each check falls between the starts of two lanes, so a
  // changed delay would show here.
  run(30);  // 1.05 s: lane 3 starts at 1.1 s
  EXPECT_GT(arrow(2).y, 545);
  EXPECT_EQ(arrow(3).y, 545);
  run(72);  // 2.25 s: all done
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(arrow(i).y, 555) << i;
    EXPECT_EQ(arrow(i).alpha, 1) << i;
  }
}

TEST_F(ArrowTest, TheNoteStyleDressesTheArrows) {
  game::songSetup().setSong(chartOf("Arrows"));
  game::songSetup().storyWeek = 6;  // no noteStyle: pixel
  game::Paths::setCurrentLevel("week6");
  arrows({1});
  gx::GxSprite& a2 = arrow(2);
  ASSERT_TRUE(a2.graphic && a2.graphic->key);
  EXPECT_NE(a2.graphic->key->find("weeb/pixelUI/arrows-pixels.png"), std::string::npos);
  EXPECT_FALSE(a2.antialiasing);
  double rate = 0;
  EXPECT_EQ(frames(a2, "static"), std::vector<int32_t>{2});
  // The sheet has four arrows to a row, so lane i uses i for static, 4 + i and 8 + i for pressed,
  // 12 + i and 16 + i for confirm. Lane 2 gives 2, then 6 and 10, then 14 and 18.
  EXPECT_EQ(frames(a2, "pressed", &rate), (std::vector<int32_t>{6, 10}));
  EXPECT_EQ(rate, 12);
  EXPECT_EQ(frames(a2, "confirm", &rate), (std::vector<int32_t>{14, 18}));
  EXPECT_EQ(rate, 12);
  EXPECT_EQ(frames(arrow(0), "confirm", &rate), (std::vector<int32_t>{12, 16}));
  // Confirm runs at 24 frames a second in lane 0 but at 12 in lane 2, so the rate belongs to the
  // lane and not to the animation's name.
  EXPECT_EQ(rate, 24);
  EXPECT_EQ(frames(arrow(3), "pressed"), (std::vector<int32_t>{7, 11}));
  EXPECT_EQ(frames(arrow(0), "purplel"), std::vector<int32_t>{4});
  // The scale is derived from a whole pixel width: 17 px enlarged six times is 102, and 102 / 17
  // gives 6 again.
  EXPECT_EQ(a2.scale->x, std::trunc(17 * 6.0) / 17);

  struct Case {
    const char* style;
    const char* atlas;
  };
  game::songSetup().storyWeek = 1;
  game::Paths::setCurrentLevel("week1");
  // An unknown style and a missing one must both end at the plain atlas, so a misspelt style in a
  // chart still gives visible arrows.
  for (const Case& c : std::vector<Case>{{"normalX", "images/NOTE_assetsX.png"}, {"weird", "images/NOTE_assets.png"},
                                         {nullptr, "images/NOTE_assets.png"}}) {
    SCOPED_TRACE(c.style ? c.style : "(none)");
    game::songSetup().setSong(chartOf("Arrows", c.style ? std::string(R"("noteStyle": ")") + c.style + "\"" : ""));
    arrows({0});
    ASSERT_TRUE(arrow(1).graphic && arrow(1).graphic->key);
    const std::string& key = *arrow(1).graphic->key;
    // Compares the end of the key, as the part before it names the library and folder.
    EXPECT_EQ(key.substr(key.size() - std::string(c.atlas).size()), c.atlas);
    EXPECT_TRUE(arrow(1).antialiasing);
    for (const char* name : {"static", "pressed", "confirm", "green", "blue", "purple", "red"})
      EXPECT_FALSE(frames(arrow(1), name).empty()) << name;
    EXPECT_EQ(frames(arrow(2), "static"), frames(arrow(0), "red"));  // lane 2 takes the fourth static frame
  }
}

// ---- Song start and resync ------------------------------------------------------------

class MusicTest : public SongTest {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    // The mixer takes ownership in the next line; this plain pointer is kept so that tests can
    // move time, and it is valid until the mixer is reset.
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    // Runs after the fake backend is in place, so any sound made from here on goes to it.
    SongTest::SetUp();
    setSetting("songPosition", rt::Value(true));
  }
  void TearDown() override {
    // The states and their sounds are taken down first; resetting the mixer before that would
    // remove the backend beneath them.
    SongTest::TearDown();
    platform::SoundMixer::reset();
  }
  // The shipped song, created as the game does, ready to start.
  rt::Ref<PlayState> song(const std::string& folder) {
    game::songSetup().setSong(game::Song::loadFromJson(folder, folder));
    return created();
  }
  // Moves the fake device's time and then lets the mixer notice. With 0 no time passes and only
  // the polling happens.
  void advance(double ms) {
    backend->advance(ms);
    platform::SoundMixer::poll();
  }

  platform::FakeAudioBackend* backend = nullptr;
};

TEST_F(MusicTest, StartSongPlaysTheInstrumentalAndRebuildsThePositionBar) {
  rt::Ref<PlayState> s = song("bopeebo");
  ASSERT_TRUE(ClockIn::vocals(*s));
  s->startSong();
  EXPECT_FALSE(ClockIn::startingSong(*s));
  EXPECT_TRUE(ClockIn::songStarted(*s));
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->get_playing());
  EXPECT_FALSE(music->looped);
  // Compares pointers: the music has to play the very sound object that the asset lookup returns
  // for this song.
  EXPECT_EQ(SoundAccess::_sound(*music).get(), platform::Assets::getSound("songs:assets/songs/bopeebo/Inst.ogg").get());
  EXPECT_TRUE(ClockIn::vocals(*s)->get_playing());
  const std::optional<double> length = gxtest::content::soundLength("songs:assets/songs/bopeebo/Inst.ogg");
  ASSERT_TRUE(length);
  EXPECT_EQ(ClockIn::songLength(*s), *length);
  // The track doesn't loop, so reaching its end triggers this callback. It must equal the state's
  // own endSong as a script would fetch it.
  EXPECT_TRUE(rt::Value(music->onComplete) == rt::field(rt::Value(s), "endSong"));
  EXPECT_TRUE(StageIn::allowedToHeadbang(*s));  // "Bopeebo", exactly

  ASSERT_TRUE(game::PlayHud::songPosBar && HudIn::songName(*s));
  EXPECT_EQ(game::PlayHud::songPosBar->min, 0);
  // The bar is full one second before the track ends, as 1000 ms are taken off its length.
  EXPECT_EQ(game::PlayHud::songPosBar->max, ClockIn::songLength(*s) - 1000);
  EXPECT_EQ(game::PlayHud::songPosBar->numDivisions, 1000);
  // The bar finds its value through this field name, so renaming the field in the play state would
  // break the link without a compile error.
  EXPECT_EQ(game::PlayHud::songPosBar->parentVariable, "songPositionBar");
  EXPECT_EQ(HudIn::songName(*s)->text, "Bopeebo");
  const std::vector<std::string> names = memberNames(*s);
  // A rebuild that left an earlier position bar in the state would make this three.
  EXPECT_EQ(std::count(names.begin(), names.end(), "gx.ui.GxBar"), 2);  // health and position
  ASSERT_EQ(HudIn::songName(*s)->get_cameras()->length(), 1);
  // The title is drawn by the HUD camera alone, so zooming or moving the game camera doesn't
  // affect it.
  EXPECT_EQ(HudIn::songName(*s)->get_cameras()->get(0).asObject(), StageIn::camHUD(*s).get());
  ASSERT_FALSE(presence->calls.empty());
  // Finding the text at position 0 checks the beginning only; whatever follows the difficulty is
  // left open.
  EXPECT_EQ(presence->calls.back().details.find("Freeplay Bopeebo (Normal)"), 0u);
  EXPECT_EQ(presence->calls.back().state, "\nAcc: 0% | Score: 0 | Misses: 0");
}

TEST_F(MusicTest, HeadbangingSongsAreMatchedByExactName) {
  rt::Ref<PlayState> s = song("bopeebo");
  // Changes nothing but the case of the first letter, which is enough for the song to count as
  // another one.
  gametest::PlayIn::curSong(*s) = "bopeebo";
  s->startSong();
  EXPECT_FALSE(StageIn::allowedToHeadbang(*s));
}

TEST_F(MusicTest, APausedStartLeavesTheMusicButPlaysTheVocals) {
  rt::Ref<PlayState> s = song("bopeebo");
  ClockIn::paused(*s) = true;
  s->startSong();
  // The music object may be missing altogether, so it is tested before being asked whether it
  // plays.
  EXPECT_FALSE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  EXPECT_TRUE(ClockIn::vocals(*s)->get_playing());
}

TEST_F(MusicTest, ResyncPutsTheVocalsAndTheClockOnTheMusic) {
  rt::Ref<PlayState> s = song("bopeebo");
  s->startSong();
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  music->set_time(10000);
  // Leaves the vocals 50 ms behind the music, a gap that resyncVocals() has to close.
  ClockIn::vocals(*s)->set_time(9950);
  advance(0);
  s->resyncVocals();
  // The music is the reference: the song clock and the vocals both take over its time, and the
  // music itself keeps its position.
  EXPECT_EQ(game::Conductor::songPosition, 10000);
  EXPECT_EQ(music->get_time(), 10000);
  EXPECT_EQ(ClockIn::vocals(*s)->get_time(), 10000);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(ClockIn::vocals(*s)->get_playing());
  advance(500);
  gx::GxG::sound->update(0);
  // After another 500 ms the two are still level, so both were really running again and not just
  // set to the same time.
  EXPECT_EQ(music->get_time(), ClockIn::vocals(*s)->get_time());
}

}  // namespace
