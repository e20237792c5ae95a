// The chart editor over the shipped content: creation on the default chart,
// the panels' events, the grid's geometry and tempo bookkeeping, note and
// section operations (the other singer's notes untouched), the frame update's
// keys, saving through a scripted dialog, the autosave and the chart round
// trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <csignal>
#include <random>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/GxG.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxMath.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "engine/util/SharedObject.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/editor/Boot.h"
#include "game/editor/ChartingState.h"
#include "game/play/SongSetup.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/app/OsEvent.h"
#include "platform/dialog/SaveDialog.h"
#include "platform/display/InputEvents.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "tests/game/editor/access/ChartingStateAccess.h"
#include "tests/game/play/PlayFixture.h"
#include "widgets/Boot.h"

using gametest::ChartingStateAccess;

namespace gametest {
namespace {

namespace fs = std::filesystem;
using game::ChartingState;
using game::Conductor;
using game::PlayState;

// A note in the chart's own form: time in milliseconds, lane, sustain length in milliseconds.
// Lanes run from 0 to 7; the same column of the other singer is four lanes away, so 2 and 6 belong
// together.
rt::Ref<rt::Array> entry(double time, int32_t lane, double sustain) {
  return rt::newArray({rt::Value(time), rt::Value(lane), rt::Value(sustain)});
}

// Opened as binary so that comparisons with saved text are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Opens editors on charts built in memory and drives them frame by frame with key events. Each
// editor it opens is kept until TearDown, which destroys them all before the base fixture is taken
// down.
class Editor : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    widgets::bootWidgets();
    game::bootEditor();
    // A static member that outlives an editor: a play test in one test would otherwise decide the
    // section in which the next test's editor opens.
    ChartingState::lastSection = 0;
    game::songSetup().setSong(nullptr);
    // As the play state leaves it: the week's library, where the note sprites are.
    game::Paths::setCurrentLevel("week0");
  }
  void TearDown() override {
    // The backends set by the tests capture their local variables by reference, and those are gone
    // by now, so the backend is removed before anything else runs.
    platform::setSaveDialogBackend(nullptr);
    for (auto& e : editors) e->destroy();
    editors.clear();
    game::songSetup().setSong(nullptr);
    PlayTest::TearDown();
  }
  // Opens an editor on the given chart, or on the default chart when there is none. The song must
  // be set before create(), which takes it from the shared song setup.
  rt::Ref<ChartingState> open(rt::Ref<rt::Record> song = nullptr) {
    game::songSetup().setSong(song);
    auto e = rt::New<ChartingState>();
    // Registered before create(), so TearDown also destroys an editor whose test stopped early at
    // a failed ASSERT.
    editors.push_back(e);
    traced([&] { e->create(); });
    return e;
  }
  // A chart with `sections` empty 16-step sections at 120 bpm.
  static rt::Ref<rt::Record> chartWith(int sections, const std::string& name = "Bopeebo") {
    // At 120 bpm a step lasts 125 ms and a section of 16 steps 2000 ms. Most times expected in the
    // tests below follow from these two numbers.
    std::string list;
    for (int i = 0; i < sections; ++i)
      list += std::string(i ? "," : "") +
              R"({"lengthInSteps":16,"bpm":120,"changeBPM":false,"mustHitSection":true,"sectionNotes":[],"typeOfSection":0,"altAnim":false})";
    // The name is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    return chart(R"({"song":")" + name + R"(","bpm":120,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad","notes":[)" +
                 list + "]}");
  }
  // Returns the array inside the editor's live chart, not a copy. Pushing to it changes the chart
  // at once, but the drawn notes follow only when updateGrid() runs.
  static rt::Array& notesOf(ChartingState& e, int32_t s) {
    const rt::Value section = ChartingStateAccess::_song(e)->get("notes").as<rt::Array>()->get(s);
    return *section.as<rt::Record>()->get("sectionNotes").as<rt::Array>();
  }
  // Also a reference into the live chart, so a test can change a section's fields behind the
  // panels' back.
  static rt::Record& sectionOf(ChartingState& e, int32_t s) {
    return *ChartingStateAccess::_song(e)->get("notes").as<rt::Array>()->get(s).as<rt::Record>();
  }
  // As the platform sends them: a letter carries its character (without
  // it the keyboard reads P to Z as function keys).
  void key(int32_t code, bool down = true) {
    // Codes 65 to 90 are letters and get their lower-case character by adding 32: W is 87 and
    // carries 119. Other keys carry 0.
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN
                                                               : platform::KeyboardEvent::KEY_UP,
                                                          true, false, code >= 65 && code <= 90 ? code + 32 : 0,
                                                          code));
  }
  // One frame of the editor with the keys pressed in it (released after).
  void frame(ChartingState& e, std::initializer_list<int32_t> keys = {}, std::initializer_list<int32_t> heldKeys = {}) {
    // Held keys go down first, so a modifier such as SHIFT is already down when the key it
    // modifies arrives.
    for (int32_t k : heldKeys) key(k);
    for (int32_t k : keys) key(k);
    // The input state has to take in the presses before the editor's update, which would otherwise
    // not see them in this frame.
    gx::GxG::inputs->update();
    traced([&] { e.update(1.0 / 60); });
    for (int32_t k : keys) key(k, false);
    for (int32_t k : heldKeys) key(k, false);
    // A second input update takes in the releases, so that the same key counts as newly pressed in
    // the next call.
    gx::GxG::inputs->update();
  }
  // Owns the opened editors for TearDown.
  std::vector<rt::Ref<ChartingState>> editors;
};

TEST_F(Editor, DefaultChartGetsOneSectionAndSavesAsOneLine) {
  auto e = open();
  ASSERT_EQ(ChartingStateAccess::_song(*e)->get("song"), rt::Value("Test"));
  // The default chart comes out of creation with exactly one section; the checks below read its
  // default fields.
  ASSERT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 1);
  EXPECT_EQ(sectionOf(*e, 0).get("lengthInSteps"), rt::Value(16));
  EXPECT_EQ(sectionOf(*e, 0).get("mustHitSection"), rt::Value(true));
  // 16 steps at 40 pixels a row.
  EXPECT_EQ(ChartingStateAccess::gridBG(*e)->get_height(), 640);
  std::string offered;
  const fs::path target = storage / "chosen.json";
  // Answers in place of a real dialog: it notes the offered name and picks a path in the test's
  // storage.
  platform::setSaveDialogBackend([&](const std::string& name) {
    offered = name;
    return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Chosen, target.string(), {}};
  });
  e->saveLevel();
  // The save goes on after saveLevel() returns, and _file stays set until it has ended. Frames are
  // run meanwhile so the editor can take in the result; the wait gives up after 200 rounds of 5
  // ms.
  for (int i = 0; i < 200 && ChartingStateAccess::_file(*e); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame(*e);
  }
  EXPECT_FALSE(ChartingStateAccess::_file(*e));
  EXPECT_EQ(offered, "test.json");
  const std::string text = readFile(target);
  // Compared as a whole, which also fixes the order of the keys, the "song" wrapper and the
  // absence of line breaks.
  EXPECT_EQ(text,
            R"({"song":{"song":"Test","notes":[{"lengthInSteps":16,"bpm":150,"changeBPM":false,"mustHitSection":true,)"
            R"("sectionNotes":[],"typeOfSection":0,"altAnim":false}],"bpm":150,"needsVoices":true,"speed":1,"player1":"bf",)"
            R"("player2":"dad","gfVersion":"gf","noteStyle":"normal","stage":"stage","validScore":false}})");
  // The text passes through a sibling file ending in ".tmp", which must be gone once the save is
  // done.
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(Editor, ANameIsOfferedLowerCasedWithItsSpaces) {
  auto e = open(chartWith(1, "Night Drive"));
  std::string offered;
  platform::setSaveDialogBackend([&](const std::string& name) {
    offered = name;
    // A cancelled dialog must end the save as well, or _file would stay set and the last check
    // would fail.
    return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Cancelled, {}, {}};
  });
  e->saveLevel();
  for (int i = 0; i < 200 && ChartingStateAccess::_file(*e); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame(*e);
  }
  // Only the case changes; the space is kept, not turned into a dash.
  EXPECT_EQ(offered, "night drive.json");
  EXPECT_FALSE(ChartingStateAccess::_file(*e));
}

TEST_F(Editor, WithoutADialogTheChartLandsInTheStorageFolderAndTheAlertNamesIt) {
  auto e = open(chartWith(1, "Night Drive"));
  // A dialog that fails is not the same as one the user cancels: here the chart is still written,
  // to a folder of the game's own.
  platform::setSaveDialogBackend([](const std::string&) {
    return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Failed, {}, "zenity could not start"};
  });
  const fs::path folder = fs::path(platform::applicationStorageDirectory()) / "charts";
  // Made in advance so that a file with the wanted name is already in the way when the save falls
  // back to this folder.
  fs::create_directories(folder);
  { std::ofstream(folder / "night drive.json") << "keep me"; }
  e->saveLevel();
  for (int i = 0; i < 200 && ChartingStateAccess::_file(*e); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame(*e);
  }
  EXPECT_EQ(readFile(folder / "night drive.json"), "keep me");  // never over a file
  // The name is taken, so the chart goes to the same name with " (2)" before the extension.
  EXPECT_EQ(readFile(folder / "night drive (2).json"), e->chartText());
  // Has to stop the test, since back() on an empty list is undefined.
  ASSERT_FALSE(os().alerts().empty());
  EXPECT_NE(os().alerts().back().second.find((folder / "night drive (2).json").string()), std::string::npos);
}

TEST_F(Editor, WithZenityOffThePathASaveLandsInTheStorageFolder) {
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer from getenv. A PATH that was not set is
  // treated as empty.
  const std::string saved = old ? old : "";
  setenv("PATH", storage.c_str(), 1);  // no zenity there
  // Called directly first, with a name full of quotes and spaces: a program that cannot be started
  // must come back as Failed with a message.
  const platform::SaveDialogResult r = platform::zenitySaveDialog("a \"b\"; rm -rf x.json");
  EXPECT_EQ(r.kind, platform::SaveDialogResult::Kind::Failed);
  EXPECT_FALSE(r.message.empty());
  auto e = open(chartWith(1, "Night Drive"));
  e->saveLevel();  // the platform's own backend
  // Twice as many rounds as in the tests with a scripted dialog, since the real backend is at work
  // here.
  for (int i = 0; i < 400 && ChartingStateAccess::_file(*e); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame(*e);
  }
  // Restored before the assertions, because a failed ASSERT would leave the test with the changed
  // PATH still in place for those that follow.
  setenv("PATH", saved.c_str(), 1);
  const fs::path landed = fs::path(platform::applicationStorageDirectory()) / "charts" / "night drive.json";
  EXPECT_EQ(readFile(landed), e->chartText());
  ASSERT_FALSE(os().alerts().empty());
  EXPECT_NE(os().alerts().back().second.find(landed.string()), std::string::npos);
}

TEST_F(Editor, PanelEventsTable) {
  auto e = open(chartWith(2));
  // Makes a stand-alone stepper that the editor knows by its name alone. The range is wide so that
  // values such as -5 or 0 reach the editor and the limits seen below are the editor's own.
  auto stepper = [](const char* name, double v) {
    auto s = rt::New<widgets::GxUINumericStepper>(0, 0, 1, 0, -10000, 10000, 2);
    s->name = name;
    s->set_value(v);
    return s;
  };
  // The widget itself travels with the event, which is how the editor can write a corrected value
  // back into it.
  auto send = [&](const rt::Ref<widgets::GxUINumericStepper>& s) {
    e->getEvent("change_numeric_stepper", rt::Value(s), rt::Value(s->get_value()), rt::Value());
  };
  // A length of 2 is raised to 4, both in the widget and in the section.
  auto length = stepper("section_length", 2);
  send(length);
  EXPECT_EQ(length->get_value(), 4);
  EXPECT_EQ(sectionOf(*e, 0).get("lengthInSteps"), rt::Value(4));
  auto bpm = stepper("song_bpm", 0);
  send(bpm);
  EXPECT_EQ(bpm->get_value(), 1);
  EXPECT_EQ(ChartingStateAccess::tempBpm(*e), 1);
  // The song's tempo is cut to a whole number, 120.7 to 120, without rounding up.
  bpm->set_value(120.7);
  send(bpm);
  EXPECT_EQ(ChartingStateAccess::tempBpm(*e), 120);
  // The widget and the chart get different floors: the stepper shows 0.1 while the section stores
  // 1.
  auto sectionBpm = stepper("section_bpm", 0);
  send(sectionBpm);
  EXPECT_EQ(sectionBpm->get_value(), 0.1);
  EXPECT_EQ(sectionOf(*e, 0).get("bpm"), rt::Value(1));  // never 0
  auto sustain = stepper("note_susLength", -5);
  ChartingStateAccess::curSelectedNote(*e) = nullptr;
  send(sustain);
  EXPECT_EQ(sustain->get_value(), -5);  // no selection: nothing
  notesOf(*e, 0).push(rt::Value(entry(100, 1, 50)));
  // The selection must be the very array held by the chart; with a copy, the sustain change
  // checked below would not show up in the section.
  ChartingStateAccess::curSelectedNote(*e) = rt::Ref<rt::Array>(notesOf(*e, 0).get(0).as<rt::Array>());
  send(sustain);
  EXPECT_EQ(sustain->get_value(), 0);
  EXPECT_EQ(notesOf(*e, 0).get(0).as<rt::Array>()->get(2), rt::Value(0.0));
  // The box gets no name, only a label, so the label is what tells the editor which section field
  // to set.
  auto box = rt::New<widgets::GxUICheckBox>(0, 0, "Change BPM");
  box->set_checked(true);
  e->getEvent("click_check_box", rt::Value(box), rt::Value(true), rt::Value());
  EXPECT_EQ(sectionOf(*e, 0).get("changeBPM"), rt::Value(true));
}

// The Section and Note panels' widgets by name, each showing the section
// updateSectionUI (called by name) gave them.
TEST_F(Editor, ThePanelWidgetsAnswerByName) {
  auto e = open(chartWith(2));
  rt::Record& section = sectionOf(*e, 0);
  // The values set here differ from those chartWith gives, so a widget that was not refreshed
  // shows up as a mismatch.
  section.set("lengthInSteps", rt::Value(12));
  section.set("bpm", rt::Value(150));
  section.set("mustHitSection", rt::Value(false));
  section.set("altAnim", rt::Value(true));
  section.set("changeBPM", rt::Value(true));
  const rt::Value editor(e);
  // Called through reflection, as a caller that knows only the method's name would do it.
  rt::callMethod(editor, "updateSectionUI", {});
  struct Case {
    const char* field;
    const char* widget;  // its event name
    const char* shown;   // the property it shows its value by
    rt::Value value;
  };
  // The names differ on purpose between columns: the editor's field, then the name the widget
  // carries in events. The last row belongs to the Note panel and shows 0 as no note is selected.
  const Case cases[] = {
      {"stepperLength", "section_length", "value", rt::Value(12)},
      {"stepperSectionBPM", "section_bpm", "value", rt::Value(150)},
      {"check_mustHitSection", "check_mustHit", "checked", rt::Value(false)},
      {"check_altAnim", "check_altAnim", "checked", rt::Value(true)},
      {"check_changeBPM", "check_changeBPM", "checked", rt::Value(true)},
      {"stepperSusLength", "note_susLength", "value", rt::Value(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const rt::Value widget = rt::field(editor, c.field);
    // Stops here if the field is missing or holds something else, before the widget's own fields
    // are read.
    ASSERT_NE(widget.as<widgets::GxUIWidget>(), nullptr);
    EXPECT_EQ(rt::field(widget, "name").toString(), c.widget);
    EXPECT_EQ(rt::getProperty(widget, c.shown), c.value);
  }
  auto* note = rt::field(editor, "tab_group_note").as<widgets::GxUI>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->name, "Note");
  EXPECT_EQ(rt::getProperty(rt::Value(note), "length"), rt::Value(3));  // the stepper, its label, the button
}

TEST_F(Editor, SectionStartsFollowTempoChangesAndAZeroTempoChangesNothing) {
  auto e = open(chartWith(3));
  sectionOf(*e, 1).set("changeBPM", rt::Value(true));
  sectionOf(*e, 1).set("bpm", rt::Value(60));
  ChartingStateAccess::curSection(*e) = 2;
  // Section 0 takes 2000 ms at 120 bpm. Section 1 runs at 60 bpm, where a step is 250 ms, and
  // takes 4000 ms, so section 2 starts at 6000.
  EXPECT_EQ(e->sectionStartTime(), 6000);
  sectionOf(*e, 1).set("bpm", rt::Value(0));
  // With the zero ignored, section 1 keeps 120 bpm and lasts 2000 ms, which puts the start at 4000
  // instead of dividing by zero.
  EXPECT_EQ(e->sectionStartTime(), 4000);
  e->updateGrid();
  // The grid update sets the conductor's tempo too, and must skip the zero there as well.
  EXPECT_EQ(Conductor::bpm, 120);
}

TEST_F(Editor, GridGeometryLanesAndTails) {
  auto e = open(chartWith(1));
  sectionOf(*e, 0).set("lengthInSteps", rt::Value(32));
  notesOf(*e, 0).push(rt::Value(entry(1000, 6, 500)));  // 8 steps in at 120 bpm, a 4-step tail
  e->updateGrid();
  // 32 steps at 40 pixels a row.
  EXPECT_EQ(ChartingStateAccess::gridBG(*e)->get_height(), 1280);
  ASSERT_EQ(ChartingStateAccess::curRenderedNotes(*e)->members->size(), 1u);
  auto* note = static_cast<game::Note*>(ChartingStateAccess::curRenderedNotes(*e)->members->front().get());
  EXPECT_EQ(note->y, 640);
  // Each lane is a column 40 pixels wide, so lane 6 starts at 240.
  EXPECT_EQ(note->x, 6 * 40);
  // The sprite knows only its column within one singer's four, and lane 6 is column 2 there.
  EXPECT_EQ(note->noteData(), 2);
  ASSERT_EQ(ChartingStateAccess::curRenderedSustains(*e)->members->size(), 1u);
  const auto& sustains = ChartingStateAccess::curRenderedSustains(*e);
  // 500 ms are 4 steps of 125 ms, and 4 rows of 40 pixels make 160.
  EXPECT_EQ(static_cast<gx::GxSprite*>(sustains->members->front().get())->get_height(), 160);
  // A length of 0 would leave a grid without height, so the editor must fall back to a single row.
  sectionOf(*e, 0).set("lengthInSteps", rt::Value(0));
  e->updateGrid();  // shorter than a step: one row
  EXPECT_EQ(ChartingStateAccess::gridBG(*e)->get_height(), 40);
}

// A click whose press and release both come between two frames places its
// note in the next frame, as a click held over a frame does: the mouse
// keeps the tap (a release read alone would add nothing).
TEST_F(Editor, AClickShorterThanAFramePlacesItsNote) {
  auto e = open(chartWith(1));
  // The pointer position below is computed from the camera's scroll, so a missing camera has to
  // end the test here.
  ASSERT_TRUE(gx::GxG::camera);
  // Lane 1, row 4 (four steps in: 500 ms at 120 bpm), on the screen through the camera.
  const double x = 1 * 40 + 20 - gx::GxG::camera->scroll->x, y = 4 * 40 + 20 - gx::GxG::camera->scroll->y;
  // Sends one mouse event at that fixed point through the stage, the way the system's events come
  // in.
  auto mouse = [&](platform::OsEvent::Type type) {
    platform::OsEvent event;
    event.type = type, event.x = x, event.y = y, event.button = platform::OsEvent::Left;
    stage->onOsEvent(event);
  };
  mouse(platform::OsEvent::Type::MouseMove);
  frame(*e);  // the note's place follows the pointer
  // Press and release follow each other with no frame in between, which is the case under test.
  mouse(platform::OsEvent::Type::MouseDown);
  mouse(platform::OsEvent::Type::MouseUp);
  frame(*e);
  ASSERT_EQ(notesOf(*e, 0).length(), 1);
  const rt::Array& note = *notesOf(*e, 0).get(0).as<rt::Array>();
  // The time is worked out from a pixel position, hence the small tolerance around 4 steps of 125
  // ms.
  EXPECT_NEAR(note.get(0).asNumber(), 500, 1e-6);
  EXPECT_EQ(note.get(1), rt::Value(1));
  frame(*e);  // released now: no second note
  EXPECT_EQ(notesOf(*e, 0).length(), 1);
}

TEST_F(Editor, DeletingAndUndoingTouchOnlyTheNoteLane) {
  auto e = open(chartWith(1));
  // Two identical notes in lane 2, one in lane 6 at the same moment and a later one in lane 6. A
  // delete that matched on time or column alone would take too many.
  for (auto [t, lane] : {std::pair{500.0, 2}, {500.0, 6}, {500.0, 2}, {800.0, 6}})
    notesOf(*e, 0).push(rt::Value(entry(t, lane, 0)));
  // The notes were pushed into the chart directly, so the sprites to pick from do not exist until
  // the grid is rebuilt.
  e->updateGrid();
  rt::Ref<game::Note> left;
  // Lane 2 is the column at x 80; lane 6 is drawn at 240, so the position tells apart sprites
  // whose noteData is the same.
  for (auto& m : *ChartingStateAccess::curRenderedNotes(*e)->members)
    if (static_cast<game::Note*>(m.get())->x == 80) left = rt::Ref<game::Note>(static_cast<game::Note*>(m.get()));
  ASSERT_TRUE(left);
  e->deleteNote(left);  // both lane-2 copies go, lane 6 stays
  ASSERT_EQ(notesOf(*e, 0).length(), 2);
  EXPECT_EQ(notesOf(*e, 0).get(0).as<rt::Array>()->get(1), rt::Value(6));
  EXPECT_EQ(notesOf(*e, 0).get(1).as<rt::Array>()->get(1), rt::Value(6));
  // The deletion left the note in lastNote. It is appended behind the two lane-6 notes, hence
  // index 2 below.
  e->addNote(ChartingStateAccess::lastNote(*e));  // the undo brings it back in its own lane
  EXPECT_EQ(notesOf(*e, 0).get(2).as<rt::Array>()->get(1), rt::Value(2));
}

TEST_F(Editor, SwapCopyShiftAndSectionChanges) {
  auto e = open(chartWith(6));
  notesOf(*e, 0).push(rt::Value(entry(500.5, 2, 75.25)));
  notesOf(*e, 0).push(rt::Value(entry(800, 6, 0)));
  e->swapSection();
  // Each note moves four lanes over, 2 to 6 and 6 to 2, while fractional times and lengths stay
  // exactly as they were.
  EXPECT_EQ(platform::JsonWriter::writeChart(rt::Value(&notesOf(*e, 0))), "[[500.5,6,75.25],[800,2,0]]");
  // Section 3 covers 6000 to 8000 ms, so this note lies in its own section.
  notesOf(*e, 3).push(rt::Value(entry(6100, 1, 0)));
  e->changeSection(5, false);
  // Copies from two sections back, so from 3 into the current 5. The time moves along by 2
  // sections of 16 steps, 32 times 125 ms, from 6100 to 10100.
  e->copySection(2);
  ASSERT_EQ(notesOf(*e, 5).length(), 1);
  EXPECT_EQ(notesOf(*e, 5).get(0).as<rt::Array>()->get(0), rt::Value(6100.0 + 125 * 32));
  const int32_t before = ChartingStateAccess::curSection(*e);
  // A section that does not exist is refused, and the current one stays.
  e->changeSection(99);
  EXPECT_EQ(ChartingStateAccess::curSection(*e), before);
  e->copySection(0);  // onto itself: ends, doubling the section once
  EXPECT_EQ(notesOf(*e, 5).length(), 2);
  // The chart had seven sections, the six asked for and the one creation appends, so the inserted
  // one makes eight. Notes move by 2000 ms: 500.5 becomes 2500.5, and the two notes of section 5
  // are now in 6.
  e->shiftNotes(1, 0, 0);  // one section later, one empty section in front
  ASSERT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 8);
  EXPECT_EQ(notesOf(*e, 0).length(), 0);
  EXPECT_EQ(notesOf(*e, 1).length(), 2);
  EXPECT_EQ(notesOf(*e, 1).get(0).as<rt::Array>()->get(0), rt::Value(2500.5));
  EXPECT_EQ(notesOf(*e, 6).length(), 2);
  // The notes at 2500.5 and 2800 would land before the start of the song. Both stop at 0 and so
  // move from section 1 to section 0.
  e->shiftNotes(0, 0, -3000);  // clamped at 0, nothing inserted
  ASSERT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 8);
  EXPECT_EQ(notesOf(*e, 0).length(), 2);
  EXPECT_EQ(notesOf(*e, 0).get(0).as<rt::Array>()->get(0), rt::Value(0.0));
  notesOf(*e, 7).push(rt::Value(entry(15900, 3, 0)));
  // The last section, 7, covers 14000 to 16000 ms. 15900 plus 500 is 16400, which belongs to a
  // section 8 that does not exist yet.
  e->shiftNotes(0, 0, 500);  // carried past the last section: a section appended for it
  ASSERT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 9);
  ASSERT_EQ(notesOf(*e, 8).length(), 1);
  EXPECT_EQ(notesOf(*e, 8).get(0).as<rt::Array>()->get(0), rt::Value(16400.0));
}

TEST_F(Editor, AddNoteAutosavesAndTheAutosaveReopens) {
  auto e = open(chartWith(1));
  notesOf(*e, 0).push(rt::Value(entry(250, 5, 0)));
  const auto& rendered = ChartingStateAccess::curRenderedNotes(*e);
  // The note was pushed without a grid update, so there may be no sprite to take; addNote is then
  // given a null note.
  game::Note* first = rendered->members->empty() ? nullptr : static_cast<game::Note*>(rendered->members->front().get());
  e->addNote(rt::Ref<game::Note>(first));
  const rt::Value text = gx::GxG::save->data->get("autosave");
  ASSERT_TRUE(text.isString());
  // The slot holds the same text that a save to a file would write.
  EXPECT_EQ(text.asString(), e->chartText());
  gx::GxG::save->data->remove("autosave");
  e->loadAutosave();  // nothing stored: the editor stays
  // Text that does not parse must be turned down without touching the open chart.
  gx::GxG::save->data->set("autosave", rt::Value("{broken"));
  e->loadAutosave();
  // Still the two sections of the open chart, so neither load replaced it.
  EXPECT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 2);
}

TEST_F(Editor, AChartSavedAndReadBackIsEqualAndSavesToTheSameBytes) {
  // Picked to strain the writer: long fractions, a key the game does not use, a null, tempo
  // changes and a section without notes.
  const std::string source =
      R"({"song":{"song":"Bopeebo","bpm":100.123456789012,"speed":2.4000000000000004,"needsVoices":true,)"
      R"("player1":"bf","player2":"dad","extra":{"kept":[1,"two",null]},"notes":[)"
      R"({"lengthInSteps":16,"bpm":100,"changeBPM":false,"mustHitSection":true,"sectionNotes":[[0,1,0],[250.25,5,125.5]],"typeOfSection":0,"altAnim":false},)"
      R"({"lengthInSteps":16,"bpm":140,"changeBPM":true,"mustHitSection":false,"sectionNotes":[[2400.123456789,7,0]],"typeOfSection":0,"altAnim":true},)"
      R"({"lengthInSteps":16,"bpm":90,"changeBPM":true,"mustHitSection":true,"sectionNotes":[],"typeOfSection":0,"altAnim":false}]}})";
  auto e = open(game::Song::parseJSONshit(source));
  const std::string saved = e->chartText();
  auto back = game::Song::parseJSONshit(saved);
  auto again = rt::newRecord();
  // The parser returns the inner song, while chartText() writes it under a "song" key. The wrapper
  // must be put back before the texts can match.
  again->setEntries({{"song", rt::Value(back)}});
  EXPECT_EQ(platform::JsonWriter::writeChart(rt::Value(again)), saved);
  // A key unknown to the editor passes through with its contents, mixed types and null included.
  EXPECT_NE(saved.find(R"("extra":{"kept":[1,"two",null]})"), std::string::npos);
  EXPECT_NE(saved.find("100.123456789012"), std::string::npos);
  EXPECT_NE(saved.find("2400.123456789"), std::string::npos);
  // The trailing binary noise of 2.4000000000000004 is dropped on writing, while the fractions
  // above keep all their digits.
  EXPECT_NE(saved.find(R"("speed":2.4)"), std::string::npos);
}

TEST_F(Editor, FrameKeysTabsTextAndThePlayTest) {
  auto e = open(chartWith(4));
  // Key 9 is TAB. Three presses lead from tab 0 back to tab 0, so the box has three tabs.
  frame(*e, {9});
  EXPECT_EQ(ChartingStateAccess::UI_box(*e)->get_selected_tab(), 1);
  frame(*e, {9});
  frame(*e, {9});
  EXPECT_EQ(ChartingStateAccess::UI_box(*e)->get_selected_tab(), 0);
  // With SHIFT (16) held, TAB goes backwards and wraps from tab 0 to tab 2.
  frame(*e, {9}, {16});
  EXPECT_EQ(ChartingStateAccess::UI_box(*e)->get_selected_tab(), 2);
  e->changeSection(3, false);
  frame(*e);
  EXPECT_NE(ChartingStateAccess::bpmTxt(*e)->text.find("\nSection: 3\nCurStep: "), std::string::npos);
  // Typing in the song name: digits and ENTER are text, not editor keys.
  ChartingStateAccess::typingShit(*e)->set_hasFocus(true);
  // Key 50 is the digit 2 and 13 is ENTER. While the text field has focus, neither may add a note
  // or start a play test.
  frame(*e, {50, 13});
  EXPECT_EQ(notesOf(*e, 3).length(), 0);
  ChartingStateAccess::typingShit(*e)->set_hasFocus(false);
  frame(*e, {50});
  EXPECT_EQ(notesOf(*e, 3).length(), 1);
  // The digit keys count from 1 and the lanes from 0, so 2 places a note in lane 1.
  EXPECT_EQ(notesOf(*e, 3).get(0).as<rt::Array>()->get(1), rt::Value(1));
  frame(*e, {13});
  // ENTER hands the chart over for play and remembers the section, so that a later editor can open
  // there again.
  EXPECT_EQ(ChartingState::lastSection, 3);
  EXPECT_EQ(game::songSetup().song().get(), ChartingStateAccess::_song(*e).get());
}

// A play test of a chart the reader refuses (its tempo set to 0 by name)
// stays in the editor, the reason on its screen and in the log, the chart
// set up for play as it was; a play test the reader takes goes ahead.
TEST_F(Editor, APlayTestOfARefusedChartStaysAndSaysWhy) {
  auto e = open(chartWith(2));
  // A value that no play test would store, so that finding it unchanged below proves none was
  // started.
  ChartingState::lastSection = -1;
  ChartingStateAccess::_song(*e)->set("bpm", rt::Value(0));
  // The steps of frame() are written out here because the log lines returned by traced() are
  // needed, and frame() drops them.
  key(13);
  gx::GxG::inputs->update();
  const std::vector<std::string> said = traced([&] { e->update(1.0 / 60); });
  key(13, false);
  gx::GxG::inputs->update();
  const std::string reason = "Cannot load chart: its \"bpm\" 0, below the 10 a chart may have";
  ASSERT_TRUE(ChartingStateAccess::playTestError(*e));
  EXPECT_EQ(ChartingStateAccess::playTestError(*e)->text, reason);
  // Exactly one log line, so the reason is neither missing nor repeated.
  EXPECT_EQ(std::count_if(said.begin(), said.end(),
                          [&](const std::string& l) { return l.find(reason) != std::string::npos; }),
            1);
  EXPECT_EQ(ChartingState::lastSection, -1);
  // The song setup still holds the chart from before, at 120 bpm.
  EXPECT_EQ(game::songSetup().chart().bpm, 120);
  // The same editor with a valid tempo now starts the play test, so the refusal left it usable.
  ChartingStateAccess::_song(*e)->set("bpm", rt::Value(150));
  frame(*e, {13});
  EXPECT_EQ(ChartingState::lastSection, 0);
  EXPECT_EQ(game::songSetup().chart().bpm, 150);
}


// A child saving through the dialog and autosaving in a loop is killed at
// random points: the chosen file and the slot's autosave each stay one
// whole chart, and the next save leaves no temporary file behind. The kill
// waits for the child's first finished save, so a slow machine still kills
// it in the middle of later writes rather than before its first one.
TEST_F(Editor, AKillBetweenWritesLosesNoChart) {
  auto e = open(chartWith(1));
  const fs::path target = storage / "killed.json";
  platform::setSaveDialogBackend([&](const std::string&) {
    return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Chosen, target.string(), {}};
  });
  // Saves and runs updates until the save has ended. It calls update directly and sends no keys,
  // and is shared by parent and child.
  auto saveNow = [&] {
    e->saveLevel();
    for (int i = 0; i < 400 && ChartingStateAccess::_file(*e); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      traced([&] { e->update(1.0 / 60); });
    }
  };
  // Adding a note also autosaves, so both the slot and, after the next line, the file hold a whole
  // chart before the first kill.
  e->addNote(nullptr);
  saveNow();
  ASSERT_TRUE(fs::exists(target));
  std::string previous = readFile(target);
  int changed = 0;  // rounds in which the child got a save through
  // A fixed seed gives the same series of delays in each run.
  std::mt19937 random(51);
  for (int round = 0; round < 6; ++round) {
    // Output still in the buffers would be copied into the child by fork and could then be printed
    // twice.
    std::fflush(nullptr);
    int saved[2];
    // The child sends one byte through this pipe after its first finished save.
    ASSERT_EQ(pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saved[0]);
      rt::setTraceSink([](std::string_view) {});
      // The loop has no exit: the child ends only by being killed, and so never returns into the
      // test framework.
      for (int i = 0;; ++i) {
        // The chart grows with each pass, so each save differs from the one before and the parent
        // can see that one got through.
        notesOf(*e, 0).push(rt::Value(entry(1000.25 + i, i % 8, i % 3 ? 0 : 62.5)));
        e->autosaveSong();
        saveNow();
        // One byte is enough, as the parent waits only once. The cast with the negation discards
        // the result without a warning.
        if (i == 0) (void)!write(saved[1], "s", 1);
      }
    }
    // With the parent's copy closed, the end of the child closes the pipe for good, and poll
    // returns instead of waiting out the full minute.
    close(saved[1]);
    pollfd firstSave{saved[0], POLLIN, 0};
    EXPECT_EQ(poll(&firstSave, 1, 60000), 1) << "round " << round;
    close(saved[0]);
    // Between 0 and 39 ms, so that the kills fall at different stages of a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure it is really gone before its files are read.
    waitpid(child, &status, 0);
    const std::string file = readFile(target);
    EXPECT_NO_THROW(game::Song::parseJSONshit(file)) << "round " << round;
    changed += file != previous;
    previous = file;
    // The parent still has its own copy of the save data in memory. Dropping it and binding again
    // makes the next read show what the child left in the slot.
    gx::SharedObject::resetForTests();
    gx::GxG::save->bind(rt::Value("bopline"), rt::Value("oakbiscuit77"));
    const rt::Value autosave = gx::GxG::save->data->get("autosave");
    ASSERT_TRUE(autosave.isString()) << "round " << round;
    EXPECT_NO_THROW(game::Song::parseJSONshit(autosave.asString())) << "round " << round;
  }
  // If no round had let a save through, the checks above would only have read the parent's first
  // file again and again.
  EXPECT_GT(changed, 0);
  // The last kill may have left a half-written temporary file; this save has to replace it and
  // clear it away.
  saveNow();
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(Editor, AFailedWriteKeepsTheOldFileAndSaysSo) {
  auto e = open(chartWith(1));
  const fs::path target = storage / "kept.json";
  { std::ofstream(target) << "old chart"; }
  platform::setSaveDialogBackend([&](const std::string&) {
    return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Chosen, target.string(), {}};
  });
  // Makes just the rename step fail, the point at which the new text would take the old file's
  // place.
  platform::setWriteFailureHook([](platform::WriteStep step) { return step == platform::WriteStep::Rename; });
  e->saveLevel();
  std::vector<std::string> lines;
  for (int i = 0; i < 200 && ChartingStateAccess::_file(*e); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Overwritten in each round, so after the loop it holds the log of the update that ended the
    // save, where the failure is expected to be reported.
    lines = traced([&] { e->update(1.0 / 60); });
  }
  // The hook is global, so it is removed before any assertion can end the test.
  platform::setWriteFailureHook(nullptr);
  EXPECT_FALSE(ChartingStateAccess::_file(*e));
  EXPECT_EQ(readFile(target), "old chart");
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
  // One line, reported once: a save that fails silently would leave the user believing the chart
  // was stored.
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Cannot save the chart") != std::string::npos; }),
            1);
}

TEST_F(Editor, EachNoteClapsOnceUntilSpacePauses) {
  auto e = open(chartWith(1));
  // Placed at time 0, so the music passes it as soon as it plays from the start.
  notesOf(*e, 0).push(rt::Value(entry(0, 1, 0)));
  e->updateGrid();
  ChartingStateAccess::playClaps(*e) = true;
  frame(*e, {32});  // SPACE: play
  auto track = gx::GxG::sound->music;
  // Without an audio channel the track never reports that it is playing, and there would be
  // nothing to clap along to.
  if (!track->get_playing()) GTEST_SKIP() << "no audio channel here";
  // Rewound so that the note lies right at the position of the next two frames. Both pass it, yet
  // only one clap may be recorded.
  track->set_time(0);
  frame(*e);
  frame(*e);
  EXPECT_EQ(ChartingStateAccess::claps(*e).size(), 1u);
  frame(*e, {32});  // SPACE: pause, the claps forgotten
  EXPECT_FALSE(track->get_playing());
  // The record is emptied on pausing, so the same note can clap again the next time the music
  // plays.
  EXPECT_TRUE(ChartingStateAccess::claps(*e).empty());
}

TEST_F(Editor, FrameSeekingScrubbingAndTheSectionAdvance) {
  auto e = open(chartWith(1));  // two sections with the one creation appends
  auto track = gx::GxG::sound->music;
  ASSERT_TRUE(track);
  const double step = Conductor::stepCrochet;  // 125 ms at 120 bpm
  // The wheel: snapped to the step before the current one, or 0.4 step unsnapped.
  track->set_time(10 * step + 30);
  // Lets the editor take in the new position, 1280 ms, which lies within step 10.
  frame(*e);
  gx::GxG::inputs->update();
  // Set by hand and followed by update alone, with no input update in between. The snapped result
  // is step 9, at 1125 ms.
  gx::GxG::mouse->wheel = 1;
  traced([&] { e->update(1.0 / 60); });
  EXPECT_EQ(track->get_time(), 9 * step);
  ChartingStateAccess::doSnapShit(*e) = false;
  gx::GxG::mouse->wheel = 1;
  traced([&] { e->update(1.0 / 60); });
  // Without snapping the move is relative: 0.4 of 125 ms is 50 ms, from 1125 to 1075.
  EXPECT_DOUBLE_EQ(track->get_time(), 9 * step - 0.4 * step);
  gx::GxG::mouse->wheel = 0;
  // W held for a second moves 700 ms earlier; the negative time is put back to 0 the next frame.
  track->set_time(1000);
  // Seeking is measured with this global frame time, not with the 1/60 passed to update, so 1.0
  // stands for a whole second of holding the key.
  gx::GxG::elapsed = 1.0;
  frame(*e, {}, {87});
  EXPECT_DOUBLE_EQ(track->get_time(), 300);
  // 300 less 700 goes below zero and is left there for this one frame.
  frame(*e, {}, {87});
  EXPECT_LT(track->get_time(), 0);
  gx::GxG::elapsed = 1.0 / 60;
  frame(*e);
  EXPECT_EQ(track->get_time(), 0);
  // The section advance: music at the end of the last section appends one.
  e->changeSection(1, false);
  // One millisecond past the end of section 1, which is 32 steps or 4000 ms into the song.
  track->set_time(32 * step + 1);
  frame(*e);
  // The editor moves on to section 2, which did not exist and has to be created for it.
  EXPECT_EQ(ChartingStateAccess::curSection(*e), 2);
  EXPECT_EQ(ChartingStateAccess::_song(*e)->get("notes").as<rt::Array>()->length(), 3);
}

TEST_F(Editor, TheStatusTextReadsTimeLengthSectionAndStep) {
  auto e = open(chartWith(7));
  auto track = gx::GxG::sound->music;
  e->changeSection(6, false);
  // 12345 ms is shown as 12.35 seconds. It lies in section 6, which covers 12000 to 14000 ms, and
  // in step 98, since 12345 divided by 125 is 98.76.
  track->set_time(12345);
  frame(*e);
  // The length is read from the loaded track and rounded the same way, so the test does not depend
  // on how long the song file is.
  const std::string length = rt::numberToString(gx::GxMath::roundDecimal(track->get_length() / 1000, 2));
  EXPECT_EQ(ChartingStateAccess::bpmTxt(*e)->text, "12.35 / " + length + "\nSection: 6\nCurStep: 98");
}

}  // namespace
}  // namespace gametest
