// The chart editor's fields, creation, panels and widget events.
#include "game/editor/ChartingState.h"

#include <algorithm>
#include <cmath>

#include "engine/addons/display/GxGridOverlay.h"
#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/ui/GxButton.h"
#include "engine/util/GxSave.h"
#include "game/data/ChartCopy.h"
#include "game/data/Conductor.h"
#include "game/data/CoolUtil.h"
#include "game/data/Paths.h"
#include "game/play/SongSetup.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/TextCase.h"
#include "runtime/TypeConv.h"
#include "widgets/GxUIDropDownMenu.h"

namespace game {

// Opens the chart editor on its own copy of the chart, builds the panels and writes widget changes
// back into that copy. create() runs in a needed order: chart, grid, audio tracks and tempo come
// before the panels, whose steppers start from the volumes and the tempo set by then. Afterwards
// buttons, drop-downs and some check boxes act through their own callbacks, while getEvent()
// handles the steppers by name and the section's check boxes by label. lastSection is static, so
// it outlives an editor and gives the next one its starting section.
int32_t ChartingState::lastSection = 0;

namespace {

using widgets::GxUICheckBox;
using widgets::GxUINumericStepper;

rt::Value record(std::vector<rt::Record::Entry> entries) {
  auto r = rt::newRecord();
  r->setEntries(std::move(entries));
  return rt::Value(r);
}

// Used when no song is set up. The note list starts empty; create() appends the first section
// through addSection().
rt::Ref<rt::Record> defaultChart() {
  auto r = rt::newRecord();
  r->setEntries({{"song", rt::Value("Test")},
                 {"notes", rt::Value(rt::newArray())},
                 {"bpm", rt::Value(150.0)},
                 {"needsVoices", rt::Value(true)},
                 {"speed", rt::Value(1.0)},
                 {"player1", rt::Value("bf")},
                 {"player2", rt::Value("dad")},
                 {"gfVersion", rt::Value("gf")},
                 {"noteStyle", rt::Value("normal")},
                 {"stage", rt::Value("stage")},
                 {"validScore", rt::Value(false)}});
  return r;
}

// Adapts a plain callable to the callback type that the widgets take: arguments are dropped and an
// empty value is returned. The callable is moved into the closure, so it lives as long as the
// function object.
rt::Ref<rt::Function> action(std::function<void()> f) {
  return rt::fn([f = std::move(f)](rt::Args) {
    f();
    return rt::Value();
  });
}

rt::Ref<gx::GxText> label(double x, double y, const std::string& text, double fieldWidth = 0) {
  auto t = rt::New<gx::GxText>(x, y, fieldWidth, text);
  t->scrollFactor->set(0, 0);
  return t;
}

// One of the data folder's id lists; a missing list gives one empty id.
std::vector<std::string> idList(const std::string& name) {
  try {
    // The fallback list still has an entry at index 0, which is the index that the drop-downs fall
    // back to.
    return CoolUtil::coolTextFile(Paths::txt(name));
  } catch (const std::exception& e) {
    GX_TRACE(std::string(e.what()));
    return {""};
  }
}

}  // namespace

void ChartingState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

rt::Ref<rt::Record> ChartingState::section(int32_t index) const {
  // A missing chart, a note list that is no array, an index out of range and an entry that is no
  // record all give null, so callers need a single test. Otherwise the result is the chart's own
  // record, and changes to it are changes to the chart.
  auto* notes = _song ? _song->get("notes").as<rt::Array>() : nullptr;
  if (!notes || index < 0 || index >= notes->length()) return nullptr;
  return rt::Ref<rt::Record>(notes->get(index).as<rt::Record>());
}

rt::Ref<rt::Array> ChartingState::sectionNotes(int32_t index) const {
  rt::Ref<rt::Record> sec = section(index);
  if (!sec) return nullptr;
  // Although the method is const, it may write to the chart: a section without a note list gets an
  // empty one stored in it, so notes pushed to the result are part of the chart. Null is returned
  // only when the section itself is missing.
  if (!sec->get("sectionNotes").as<rt::Array>()) sec->set("sectionNotes", rt::Value(rt::newArray()));
  return rt::Ref<rt::Array>(sec->get("sectionNotes").as<rt::Array>());
}

int32_t ChartingState::sectionLength(int32_t index) const {
  rt::Ref<rt::Record> sec = section(index);
  // The 16 stands in for a missing section only; an existing one gives its stored length, whatever
  // that is.
  return sec ? rt::valueToInt(sec->get("lengthInSteps")) : 16;
}

void ChartingState::create() {
  curSection = lastSection;
  // The editor edits in place: a copy of its own, as a chart read from a
  // file is shared by every reader for the run. The song set-up holds that
  // copy, so the play state started from here plays the edits.
  _song = songSetup().song() ? copyChart(*songSetup().song()) : defaultChart();
  // A default chart is not handed over here; that happens in setUpPlayTest() when a play test is
  // wanted.
  if (songSetup().song()) {
    try {
      songSetup().setSong(_song);
    } catch (const rt::Error& e) {
      // Changed in place since it was set: the editor opens it all the same.
      GX_TRACE(e.what());
    }
  }
  // addSection() uses the note list without a null test, so it has to be an array from here on.
  if (!_song->get("notes").as<rt::Array>()) _song->set("notes", rt::Value(rt::newArray()));
  // Eight lanes by sixteen steps: with GRID_SIZE at 40 the grid is 320 wide and 640 high.
  gridBG = gx::GxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * 16);
  add(gridBG);
  // Dark panel behind the snap text. It is made here but added near the end of create(), directly
  // before snapText, so that the text comes after it.
  auto backdrop = rt::New<gx::GxSprite>(60, 10);
  backdrop->makeGraphic(120, 100, int32_t(0xFF000000u));
  backdrop->scrollFactor->set(0, 0);
  backdrop->set_alpha(0.3);
  snapText = rt::New<gx::GxText>(60, 10, 0,
                                 "Snap: 1/" + std::to_string(snap) +
                                     " (Press Control to unsnap the cursor)\nAdd Notes: 1-8 (or click)\n",
                                 14);
  snapText->scrollFactor->set(0, 0);
  // Half the grid's width, 160 of 320, puts the line between the fourth and the fifth lane, where
  // one singer's lanes end and the other's begin.
  gridBlackLine = rt::New<gx::GxSprite>(gridBG->x + gridBG->get_width() / 2, 0);
  gridBlackLine->makeGraphic(2, int32_t(gridBG->get_height()), int32_t(0xFF000000u));
  add(gridBlackLine);
  curRenderedNotes = rt::New<gx::GxTypedGroup<Note>>();
  curRenderedSustains = rt::New<gx::GxTypedGroup<gx::GxSprite>>();
  if (gx::GxG::mouse) gx::GxG::mouse->set_visible(true);
  if (gx::GxG::save) gx::GxG::save->bind(rt::Value("bopline"), rt::Value("oakbiscuit77"));
  tempBpm = rt::valueToFloat(_song->get("bpm"));
  // Runs for every chart, so an empty one gets its first section and a longer one gains an empty
  // section at its end. The count below is therefore at least 1.
  addSection();
  // A section remembered from a longer chart is the last one here.
  const int32_t count = _song->get("notes").as<rt::Array>()->length();
  // std::clamp needs an upper bound that is not below the lower one, which the section added above
  // ensures. With 12 sections a remembered 40 becomes 11.
  curSection = std::clamp(curSection, 0, count - 1);
  updateGrid();
  // Comes before addSongUI(), which reads the volumes of both tracks for its steppers.
  loadSong(_song->get("song").toString());
  // The tempo must be set before the panels are built: the BPM steppers show Conductor::bpm, and
  // the sustain stepper takes its step and its limit from stepCrochet.
  Conductor::changeBPM(rt::valueToFloat(_song->get("bpm")));
  Conductor::mapBPMChanges(rt::Value(_song));
  leftIcon = rt::New<HealthIcon>(_song->get("player1").toString());
  rightIcon = rt::New<HealthIcon>(_song->get("player2").toString());
  for (auto* icon : {leftIcon.get(), rightIcon.get()}) {
    icon->scrollFactor->set(1, 1);
    icon->setGraphicSize(0, 45);
  }
  add(leftIcon), add(rightIcon);
  leftIcon->setPosition(0, -100);
  rightIcon->setPosition(gridBG->get_width() / 2, -100);
  bpmTxt = rt::New<gx::GxText>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor->set(0, 0);
  add(bpmTxt);
  strumLine = rt::New<gx::GxSprite>(0, 50);
  strumLine->makeGraphic(gx::GxG::width / 2, 4);
  add(strumLine);
  dummyArrow = rt::New<gx::GxSprite>();
  dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
  add(dummyArrow);
  auto tab = [](const char* name, const char* text) {
    return record({{"name", rt::Value(name)}, {"label", rt::Value(text)}});
  };
  // The first string of each tab is also the name given to its GxUI group in the add...UI()
  // methods. Change the two together.
  UI_box = rt::New<widgets::GxUITabMenu>(
      rt::newArray({tab("Song", "Song Data"), tab("Section", "Section Data"), tab("Note", "Note Data"),
                    tab("Assets", "Assets")}),
      true);
  UI_box->resize(300, 400);
  UI_box->set_x(gx::GxG::width / 2.0);
  UI_box->set_y(20);
  add(UI_box);
  // These two are not added to the state here; beatHit() drives their animations.
  player2 = rt::New<Character>(0, 0, "dad");
  player1 = rt::New<Boyfriend>(0, 0, "bf");
  addSongUI();
  addSectionUI();
  addNoteUI();
  // The groups were created before updateGrid() ran but join the state only now, after the grid,
  // the strum line and the tab menu.
  add(curRenderedNotes);
  add(curRenderedSustains);
  add(backdrop);
  add(snapText);
  // Needs the widgets from addSectionUI(). It replaces their starting values, such as the ticked
  // camera box, with those of the current section.
  updateSectionUI();
  MusicBeatState::create();
}

void ChartingState::addSongUI() {
  typingShit = rt::New<widgets::GxUIInputText>(10, 10, 70, _song->get("song").toString(), 8);
  auto voices = rt::New<GxUICheckBox>(10, 25, "Has voice track", 100.0);
  voices->set_checked(_song->get("needsVoices").asBool());
  // The box is captured as a bare pointer, since a Ref to it inside its own callback would make
  // the box hold itself. The same goes for the other check boxes.
  voices->callback = action([this, v = voices.get()] {
    _song->set("needsVoices", rt::Value(v->get_checked()));
    GX_TRACE("CHECKED!");
  });
  auto mute = rt::New<GxUICheckBox>(10, 200, "Mute Instrumental (in editor)", 100.0);
  mute->callback = action([this, m = mute.get()] {
    if (auto track = music()) track->set_volume(m->get_checked() ? 0 : 1);
  });
  auto save = rt::New<gx::GxButton>(110, 8, "Save", action([this] { saveLevel(); }));
  auto reloadAudio = rt::New<gx::GxButton>(save->x + save->get_width() + 10, save->y, "Reload Audio",
                                           action([this] { loadSong(_song->get("song").toString()); }));
  auto reloadJson = rt::New<gx::GxButton>(reloadAudio->x, save->y + 30, "Reload JSON",
                                          action([this] { loadJson(rt::toLowerCase(_song->get("song").toString())); }));
  auto reset = rt::New<gx::GxButton>(10, 140, "Reset Chart", action([this] {
    // Each section stays, with its length, tempo and flags; just its note list is replaced. Each
    // gets a new array of its own, so later notes do not show up in several sections.
    if (auto* list = _song->get("notes").as<rt::Array>())
      for (int32_t i = 0; i < list->length(); ++i)
        if (auto* sec = list->get(i).as<rt::Record>()) sec->set("sectionNotes", rt::Value(rt::newArray()));
    resetSection(true);
  }));
  auto autosave = rt::New<gx::GxButton>(reloadJson->x, reloadJson->y + 30, "load autosave",
                                        action([this] { loadAutosave(); }));
  auto stepper = [this](double x, double y, double step, double value, double min, double max, int32_t decimals,
                        const char* name) {
    // The name is what getEvent() goes by, and the entry in steppers_ is what lets typing() notice
    // a focused field. A stepper made without this helper has to be given both by hand, as far as
    // it needs them.
    auto s = rt::New<GxUINumericStepper>(x, y, step, value, min, max, decimals);
    s->name = name;
    steppers_.push_back(s);
    return s;
  };
  auto bpm = stepper(10, 65, 0.1, 1, 1, 5000, 1, "song_bpm");
  bpm->set_value(Conductor::bpm);
  auto speed = stepper(10, 80, 0.1, 1, 0.1, 10, 1, "song_speed");
  speed->set_value(rt::valueToFloat(_song->get("speed")));
  auto vocalVol = stepper(10, 95, 0.1, 1, 0.1, 10, 1, "song_vocalvol");
  // vocals and music() come from the loadSong() call in create(); without a track the stepper
  // shows 1.
  vocalVol->set_value(vocals ? vocals->get_volume() : 1);
  auto instVol = stepper(10, 110, 0.1, 1, 0.1, 10, 1, "song_instvol");
  instVol->set_value(music() ? music()->get_volume() : 1);
  // The three shift steppers have no branch in getEvent(). Their values are read when the Shift
  // button is pressed.
  shiftSections_ = stepper(10, 260, 1, 0, -1000, 1000, 0, "song_shiftnote");
  shiftSteps_ = stepper(10, 290, 1, 0, -1000, 1000, 0, "song_shiftnotems");
  shiftMs_ = stepper(10, 320, 1, 0, -1000, 1000, 2, "song_shiftnotems");
  auto shift = rt::New<gx::GxButton>(10, 335, "Shift", action([this] {
    shiftNotes(rt::toInt32(shiftSections_->get_value()), rt::toInt32(shiftSteps_->get_value()),
               rt::toInt32(shiftMs_->get_value()));
  }));
  auto claps = rt::New<GxUICheckBox>(10, 170, "Play hitsounds", 100.0);
  claps->callback = action([this, c = claps.get()] { playClaps = c->get_checked(); });

  auto song = rt::New<widgets::GxUI>("Song");
  song->add(typingShit), song->add(reset), song->add(voices), song->add(mute), song->add(save);
  song->add(reloadAudio), song->add(reloadJson), song->add(autosave);
  song->add(bpm), song->add(label(74, 65, "BPM"));
  song->add(speed), song->add(label(74, 80, "Scroll Speed"));
  song->add(vocalVol), song->add(label(74, 95, "Vocal Volume"));
  song->add(instVol), song->add(label(74, 110, "Instrumental Volume"));
  song->add(label(10, 245, "Shift Note FWD by (Section)")), song->add(shiftSections_);
  song->add(label(10, 275, "Shift Note FWD by (Step)")), song->add(shiftSteps_);
  song->add(label(10, 305, "Shift Note FWD by (ms)")), song->add(shiftMs_);
  song->add(shift), song->add(claps);

  // The assets panel: four id lists, five drop-downs.
  const std::vector<std::string> characters = idList("characterList"), gfs = idList("gfVersionList"),
                                 stages = idList("stageList"), styles = idList("noteStyleList");
  auto assets = rt::New<widgets::GxUI>("Assets");
  auto list = [this](double x, double y, const std::vector<std::string>& ids, const char* field) {
    // The callback runs long after addSongUI() has returned, so it keeps its own copy of ids. For
    // field the pointer is enough, because the callers pass string literals.
    auto menu = rt::New<widgets::GxUIDropDownMenu>(
        x, y, widgets::GxUIDropDownMenu::makeStrIdLabelArray(ids, true), rt::fn([this, ids, field](rt::Args a) {
          char* end = nullptr;
          const std::string id = a.size() ? a[0].toString() : "";
          // The menu reports the chosen entry's index as text. Of five ids "3" picks ids[3], while
          // "7" is past the end and stores an empty value.
          const long index = std::strtol(id.c_str(), &end, 10);
          // strtol leaves end at the start when it finds no number, so "" or "abc" counts as not
          // parsed and index 0 is used, as it is for negative numbers.
          const bool parsed = end != id.c_str();
          const size_t at = parsed && index > 0 ? size_t(index) : 0;
          _song->set(field, at < ids.size() ? rt::Value(ids[at]) : rt::Value());
          return rt::Value();
        }));
    // Shows the chart's current choice.
    menu->set_selectedLabel(_song->get(field).toString());
    return menu;
  };
  auto p1 = list(10, 100, characters, "player1"), p2 = list(140, 100, characters, "player2");
  auto gf = list(10, 200, gfs, "gfVersion"), stage = list(140, 200, stages, "stage");
  auto skin = list(10, 300, styles, "noteStyle");
  assets->add(skin), assets->add(label(10, 280, "Note Skin", 64));
  assets->add(gf), assets->add(label(10, 180, "Girlfriend", 64));
  assets->add(stage), assets->add(label(140, 180, "Stage", 64));
  assets->add(p1), assets->add(p2);
  assets->add(label(10, 80, "Player 1", 64)), assets->add(label(140, 80, "Player 2", 64));
  UI_box->addGroup(song);
  UI_box->addGroup(assets);
  UI_box->scrollFactor->set(0, 0);
  // The camera follows the strum line, so strumLine must exist before this method is called. The
  // tab menu stays in place through its scroll factor of 0.
  if (gx::GxG::camera) gx::GxG::camera->follow(strumLine);
}

void ChartingState::addSectionUI() {
  auto group = rt::New<widgets::GxUI>("Section");
  stepperLength = rt::New<GxUINumericStepper>(10, 10, 4, 0, 0, 999, 0);
  stepperLength->set_value(sectionLength(curSection));
  stepperLength->name = "section_length";
  stepperSectionBPM = rt::New<GxUINumericStepper>(10, 80, 1, Conductor::bpm, 0, 999, 0);
  stepperSectionBPM->set_value(Conductor::bpm);
  stepperSectionBPM->name = "section_bpm";
  copyBack_ = rt::New<GxUINumericStepper>(110, 132, 1, 1, -999, 999, 0);
  // These are made without the helper in addSongUI(), so they are registered here for typing().
  // copyBack_ needs no name, as its value is read when the copy button is pressed.
  steppers_.push_back(stepperLength), steppers_.push_back(stepperSectionBPM), steppers_.push_back(copyBack_);
  auto copy = rt::New<gx::GxButton>(10, 130, "Copy last section",
                                    action([this] { copySection(rt::toInt32(copyBack_->get_value())); }));
  auto clear = rt::New<gx::GxButton>(10, 150, "Clear Section", action([this] { clearSection(); }));
  auto swap = rt::New<gx::GxButton>(10, 170, "Swap Section", action([this] { swapSection(); }));
  check_mustHitSection = rt::New<GxUICheckBox>(10, 30, "Camera Points to P1?", 100.0);
  check_mustHitSection->name = "check_mustHit";
  check_mustHitSection->set_checked(true);
  check_altAnim = rt::New<GxUICheckBox>(10, 400, "Alternate Animation", 100.0);
  check_altAnim->name = "check_altAnim";
  check_changeBPM = rt::New<GxUICheckBox>(10, 60, "Change BPM", 100.0);
  check_changeBPM->name = "check_changeBPM";
  group->add(stepperLength), group->add(label(74, 10, "Section Length (in steps)"));
  group->add(stepperSectionBPM), group->add(copyBack_), group->add(label(174, 132, "sections back"));
  group->add(check_mustHitSection), group->add(check_altAnim), group->add(check_changeBPM);
  group->add(copy), group->add(clear), group->add(swap);
  UI_box->addGroup(group);
}

void ChartingState::addNoteUI() {
  tab_group_note = rt::New<widgets::GxUI>("Note");
  writingNotesText = rt::New<widgets::GxUIText>(20, 100, 0, "");
  writingNotesText->setFormat(std::string("Arial"), 20, gx::GxColor::WHITE, std::string("left"),
                              gx::GxTextBorderStyle::OUTLINE, gx::GxColor::BLACK);
  // One click is half a step, and the upper limit is four times the current section. With a
  // stepCrochet of 100 and 16 steps that is 50 per click and at most 6400. Both are worked out
  // once, when the panel is built.
  stepperSusLength = rt::New<GxUINumericStepper>(10, 10, Conductor::stepCrochet / 2, 0, 0,
                                                 Conductor::stepCrochet * sectionLength(curSection) * 4, 0);
  stepperSusLength->set_value(0);
  stepperSusLength->name = "note_susLength";
  steppers_.push_back(stepperSusLength);
  auto apply = rt::New<gx::GxButton>(10, 100, "Apply Data");
  tab_group_note->add(stepperSusLength), tab_group_note->add(label(74, 10, "Note Sustain Length"));
  tab_group_note->add(apply);
  UI_box->addGroup(tab_group_note);
}

void ChartingState::addSection(int32_t lengthInSteps) {
  auto sec = rt::newRecord();
  // The section copies the song's tempo but leaves changeBPM false, so the value is there if the
  // change is switched on later. The caller must make sure that "notes" is an array.
  sec->setEntries({{"lengthInSteps", rt::Value(lengthInSteps)},
                   {"bpm", _song->get("bpm")},
                   {"changeBPM", rt::Value(false)},
                   {"mustHitSection", rt::Value(true)},
                   {"sectionNotes", rt::Value(rt::newArray())},
                   {"typeOfSection", rt::Value(0)},
                   {"altAnim", rt::Value(false)}});
  _song->get("notes").as<rt::Array>()->push(rt::Value(sec));
}

void ChartingState::updateHeads() {
  const std::string p1 = _song->get("player1").toString(), p2 = _song->get("player2").toString();
  // Before the section panel exists this counts as not ticked.
  const bool mustHit = check_mustHitSection && check_mustHitSection->get_checked();
  // The animations are named after the character ids. With bf as player1 and dad as player2, a
  // ticked box shows bf on the left and dad on the right; an unticked one swaps them.
  if (leftIcon && leftIcon->animation) leftIcon->animation->play(mustHit ? p1 : p2);
  if (rightIcon && rightIcon->animation) rightIcon->animation->play(mustHit ? p2 : p1);
}

void ChartingState::updateNoteUI() {
  // Entry 2 of a note's array is its sustain length, the same entry that getEvent() writes for
  // "note_susLength".
  if (curSelectedNote && stepperSusLength) stepperSusLength->set_value(rt::valueToFloat(curSelectedNote->get(2)));
}

void ChartingState::updateSectionUI() {
  rt::Ref<rt::Record> sec = currentSection();
  // addSectionUI() creates all the widgets used below together, so testing one of them is enough.
  // Before that call the method does nothing.
  if (!sec || !stepperLength) return;
  stepperLength->set_value(rt::valueToFloat(sec->get("lengthInSteps")));
  check_mustHitSection->set_checked(sec->get("mustHitSection").asBool());
  check_altAnim->set_checked(sec->get("altAnim").asBool());
  check_changeBPM->set_checked(sec->get("changeBPM").asBool());
  stepperSectionBPM->set_value(rt::valueToFloat(sec->get("bpm")));
}

void ChartingState::generateUI() {
  if (!bullshitUI) return;
  // The loop always takes the first member and relies on remove() with true to shorten the list; a
  // slot left in place would keep it running forever.
  while (bullshitUI->members && !bullshitUI->members->empty())
    bullshitUI->remove(bullshitUI->members->front(), true);
  bullshitUI->add(rt::New<gx::GxText>(UI_box->x + 20, UI_box->y + 20, 0, ""));
}

double ChartingState::stepStartTime(double step) { return rt::valueToFloat(_song->get("bpm")) / (step / 4) / 60; }

bool ChartingState::typing() const {
  if (typingShit && typingShit->get_hasFocus()) return true;
  // The song name box is tested apart because it is not a stepper. A stepper without a text field
  // is passed over.
  for (const auto& s : steppers_)
    if (s->field && s->field->get_hasFocus()) return true;
  return false;
}

void ChartingState::getEvent(const std::string& id, const rt::Value& sender, const rt::Value& data,
                             const rt::Value& params) {
  (void)data, (void)params;
  rt::Ref<rt::Record> sec = currentSection();
  if (id == "click_check_box") {
    auto* box = sender.as<GxUICheckBox>();
    if (!box || !sec || !box->label) return;
    // The check boxes are told apart by their visible label, not by their name, so a label changed
    // in addSectionUI() must be changed here too. Boxes with other labels fall through and rely on
    // their own callbacks.
    const std::string& text = box->label->text;
    if (text == "Alternate Animation") sec->set("altAnim", rt::Value(box->get_checked()));
    else if (text == "Camera Points to P1?") sec->set("mustHitSection", rt::Value(box->get_checked()));
    else if (text == "Change BPM") sec->set("changeBPM", rt::Value(box->get_checked()));
    return;
  }
  if (id != "change_numeric_stepper") return;
  auto* stepper = sender.as<GxUINumericStepper>();
  if (!stepper) return;
  const std::string& name = stepper->name;
  double v = stepper->get_value();
  if (name == "section_length" && sec) {
    // A section has at least 4 steps. The corrected value is put back into the stepper so that the
    // panel and the chart agree: entering 0 shows and stores 4.
    if (v <= 4) v = 4, stepper->set_value(4);
    sec->set("lengthInSteps", rt::Value(rt::toInt32(v)));
    updateGrid();
  } else if (name == "song_speed") {
    if (v <= 0) v = 0, stepper->set_value(0);
    _song->set("speed", rt::Value(v));
  } else if (name == "song_bpm") {
    if (v <= 0) v = 1, stepper->set_value(1);
    // Fractions are dropped, so 128.7 runs as 128. This branch updates tempBpm and the Conductor
    // and does not write the chart's "bpm" entry itself.
    tempBpm = std::trunc(v);
    Conductor::mapBPMChanges(rt::Value(_song));
    Conductor::changeBPM(std::trunc(v));
  } else if (name == "note_susLength") {
    // Without a selected note there is nothing to change, and the stepper just keeps its new
    // value.
    if (!curSelectedNote) return;
    if (v <= 0) v = 0, stepper->set_value(0);
    curSelectedNote->set(2, rt::Value(v));
    updateGrid();
  } else if (name == "section_bpm" && sec) {
    // A tempo of 0 would make every later section start at infinity.
    if (v <= 0.1) v = 0.1, stepper->set_value(0.1);
    // The chart stores a whole number here. The smallest stepper value, 0.1, is cut to 0 and then
    // raised to 1 by std::max.
    sec->set("bpm", rt::Value(std::max(1, rt::toInt32(v))));
    updateGrid();
  } else if (name == "song_vocalvol") {
    // The floor of 0.1 means that the volume steppers cannot silence a track. For the instrumental
    // that is the job of the mute box.
    if (v <= 0.1) v = 0.1, stepper->set_value(0.1);
    if (vocals) vocals->set_volume(v);
  } else if (name == "song_instvol") {
    if (v <= 0.1) v = 0.1, stepper->set_value(0.1);
    if (auto track = music()) track->set_volume(v);
  }
}

void ChartingState::beatHit() {
  GX_TRACE("beat");
  if (player2 && player2->animation) {
    auto name = player2->animation->get_name();
    // rfind with position 0 tests the start of the name: "singLEFT" is left to play on, while
    // "idle" or no animation at all starts idle. This keeps a beat from cutting off a sung note.
    if (!name || name->rfind("sing", 0) != 0) player2->playAnim("idle");
  }
  if (player1) player1->dance();
  MusicBeatState::beatHit();
}

void ChartingState::destroy() {
  // The music outlives the editor: its completion must not call back into it.
  if (auto track = music()) track->onComplete = nullptr;
  MusicBeatState::destroy();
}

// The track is asked for on each call instead of being stored, so callers get the one that the
// sound front end holds now. Without a front end the result is null, and callers have to test for
// it.
rt::Ref<gx::GxSound> ChartingState::music() const { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }

// Makes the listed fields and methods reachable by name at run time. The values in braces repeat
// the default arguments of the header, since a method pointer does not carry them: addSection has
// 16 in both places. Change them together, and add new members here if they must be found by name.
GX_DEFINE_CLASS(ChartingState, "game.editor.ChartingState") {
  using C = ChartingState;
  // An empty value, used as the default wherever the header has nullptr.
  const rt::Value no;
  c.staticField("lastSection", &C::lastSection)
      .field("playClaps", &C::playClaps)
      .field("snap", &C::snap)
      .field("UI_box", &C::UI_box)
      .field("curSection", &C::curSection)
      .field("bpmTxt", &C::bpmTxt)
      .field("strumLine", &C::strumLine)
      .field("curSong", &C::curSong)
      .field("GRID_SIZE", &C::GRID_SIZE)
      .field("dummyArrow", &C::dummyArrow)
      .field("curRenderedNotes", &C::curRenderedNotes)
      .field("curRenderedSustains", &C::curRenderedSustains)
      .field("gridBG", &C::gridBG)
      .field("_song", &C::_song)
      .field("typingShit", &C::typingShit)
      .field("curSelectedNote", &C::curSelectedNote)
      .field("tempBpm", &C::tempBpm)
      .field("vocals", &C::vocals)
      .field("lastNote", &C::lastNote)
      .field("snapText", &C::snapText)
      .field("stepperLength", &C::stepperLength)
      .field("check_mustHitSection", &C::check_mustHitSection)
      .field("check_changeBPM", &C::check_changeBPM)
      .field("stepperSectionBPM", &C::stepperSectionBPM)
      .field("check_altAnim", &C::check_altAnim)
      .field("stepperSusLength", &C::stepperSusLength)
      .field("tab_group_note", &C::tab_group_note)
      .field("doSnapShit", &C::doSnapShit)
      .method("addSection", &C::addSection, {16})
      .method("updateHeads", &C::updateHeads)
      .method("updateNoteUI", &C::updateNoteUI)
      .method("updateSectionUI", &C::updateSectionUI)
      .method("generateUI", &C::generateUI)
      .method("stepStartTime", &C::stepStartTime)
      .method("saveLevel", &C::saveLevel)
      .method("autosaveSong", &C::autosaveSong)
      .method("loadAutosave", &C::loadAutosave)
      .method("loadJson", &C::loadJson)
      .method("loadSong", &C::loadSong)
      .method("loadLevel", &C::loadLevel)
      .method("updateGrid", &C::updateGrid)
      .method("sectionStartTime", &C::sectionStartTime)
      .method("getStrumTime", &C::getStrumTime)
      .method("getYfromStrum", &C::getYfromStrum)
      .method("recalculateSteps", &C::recalculateSteps)
      .method("addNote", &C::addNote, {no})
      .method("deleteNote", &C::deleteNote)
      .method("selectNote", &C::selectNote)
      .method("changeNoteSustain", &C::changeNoteSustain)
      .method("changeSection", &C::changeSection, {0, true})
      .method("resetSection", &C::resetSection, {false})
      .method("copySection", &C::copySection, {1})
      .method("clearSection", &C::clearSection)
      .method("clearSong", &C::clearSong)
      .method("newSection", &C::newSection, {16, false, true})
      .method("shiftNotes", &C::shiftNotes, {0, 0, 0})
      .method("getNotes", &C::getNotes)
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace game
