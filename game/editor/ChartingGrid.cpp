// The chart editor's grid, its note and sustain sprites, the tempo
// bookkeeping and the note and section operations.
#include <algorithm>
#include <cmath>

#include "engine/addons/display/GxGridOverlay.h"
#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxMath.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/editor/ChartingState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

double num(const rt::Value& v) { return rt::valueToFloat(v); }

// A section's own tempo, when it changes one: a stored tempo of 0 or less
// changes nothing (it would give infinite section starts).
bool sectionTempo(const rt::Record* sec, double& tempo) {
  if (!sec || !sec->get("changeBPM").asBool()) return false;
  const double bpm = num(sec->get("bpm"));
  // Written this way round, the test turns away NaN too. On false the caller's tempo stays
  // untouched, which lets loops over sections carry the last change forward.
  if (!(bpm > 0)) return false;
  tempo = bpm;
  return true;
}

// The same time and the same full lane.
bool sameNote(const rt::Value& entry, double time, int32_t lane) {
  auto* e = entry.as<rt::Array>();
  if (!e || e->get(0).isNull()) return false;
  // There is no tolerance, so the time passed in must be exactly the one stored in the entry.
  return num(e->get(0)) == time && rt::valueToInt(e->get(1)) == lane;
}

}  // namespace

// Gives the full lane, 0 to 7 for the grid's columns. A drawn note is found in lanes_; the last
// note may have lost its place there when the grid was rebuilt, so its lane is kept apart.
// noteData comes last because updateGrid makes sprites with lane % 4: lane 6 would read as 2.
int32_t ChartingState::laneOf(const rt::Ref<Note>& note) const {
  if (!note) return 0;
  auto it = lanes_.find(note.get());
  if (it != lanes_.end()) return it->second;
  if (note == lastNote) return lastNoteLane_;
  return note->noteData();
}

// Adds four beats for each earlier section at the tempo in force there, whatever its length in
// steps. With a song at 120 and section 1 changing to 150, section 2 starts at 2000 + 1600 = 3600
// ms.
double ChartingState::sectionStartTime() {
  double tempo = num(_song->get("bpm"));
  double pos = 0;
  for (int32_t i = 0; i < curSection; ++i) {
    rt::Ref<rt::Record> sec = section(i);
    sectionTempo(sec.get(), tempo);
    pos += 4 * (60000 / tempo);
  }
  return pos;
}

// The result counts from the section's start, with the whole grid height standing for 16 steps;
// addNote adds sectionStartTime to it. getYfromStrum is the inverse.
double ChartingState::getStrumTime(double y) {
  return gx::GxMath::remapToRange(y, gridBG->y, gridBG->y + gridBG->get_height(), 0, 16 * Conductor::stepCrochet);
}

double ChartingState::getYfromStrum(double strumTime) {
  return gx::GxMath::remapToRange(strumTime, 0, 16 * Conductor::stepCrochet, gridBG->y,
                                  gridBG->y + gridBG->get_height());
}

// Takes the last tempo change before the track time, so the map must be in time order, and counts
// whole steps from there. With a change at 2000 ms, step 16, and stepCrochet 100, a time of 2550
// gives 16 + 5 = 21. The floor makes times before zero negative steps.
int32_t ChartingState::recalculateSteps() {
  double stepTime = 0, songTime = 0;
  const double time = music() ? music()->get_time() : 0;
  if (Conductor::bpmChangeMap)
    for (int32_t i = 0; i < Conductor::bpmChangeMap->length(); ++i) {
      const rt::Value change = Conductor::bpmChangeMap->get(i);
      auto* r = change.as<rt::Record>();
      if (r && num(r->get("songTime")) < time) stepTime = num(r->get("stepTime")), songTime = num(r->get("songTime"));
    }
  curStep = rt::toInt32Saturating(stepTime + std::floor((time - songTime) / Conductor::stepCrochet));
  updateBeat();
  return curStep;
}

// Rebuilds the grid and its sprites from the entries stored in curSection. Edits change the
// entries and then call this, so Note pointers taken from the group earlier are no longer the ones
// on show. The grid and the tempo must be in place before the notes, whose heights depend on both.
void ChartingState::updateGrid() {
  const int32_t length = sectionLength(curSection);
  // A section shorter than one step still gets one row of cells.
  const int32_t rows = std::max(1, length);
  if (gridBG) remove(gridBG);
  gridBG = gx::GxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * rows);
  add(gridBG);
  if (gridBlackLine) remove(gridBlackLine);
  // The line halves the eight columns, between lanes 3 and 4.
  gridBlackLine = rt::New<gx::GxSprite>(gridBG->x + gridBG->get_width() / 2, 0);
  gridBlackLine->makeGraphic(2, int32_t(gridBG->get_height()), int32_t(0xFF000000u));
  add(gridBlackLine);
  // Ends only because each remove, with true, takes the member out of the list instead of leaving
  // a gap.
  while (curRenderedNotes->members && !curRenderedNotes->members->empty())
    curRenderedNotes->remove(rt::Ref<Note>(static_cast<Note*>(curRenderedNotes->members->front().get())), true);
  while (curRenderedSustains->members && !curRenderedSustains->members->empty())
    curRenderedSustains->remove(
        rt::Ref<gx::GxSprite>(static_cast<gx::GxSprite*>(curRenderedSustains->members->front().get())), true);
  // The keys are raw pointers to the sprites just removed; a new note could be given the same
  // address and inherit a wrong lane.
  lanes_.clear();

  rt::Ref<rt::Record> sec = currentSection();
  double tempo = 0;
  if (sectionTempo(sec.get(), tempo)) {
    Conductor::changeBPM(tempo);
  } else {
    // Without a tempo of its own, the section inherits the latest earlier change. With the song at
    // 120 and a change to 150 in section 1, section 3 runs at 150.
    tempo = num(_song->get("bpm"));
    for (int32_t i = 0; i < curSection; ++i) sectionTempo(section(i).get(), tempo);
    Conductor::changeBPM(tempo);
  }
  rt::Ref<rt::Array> entries = sectionNotes(curSection);
  if (!entries) return;
  const double start = sectionStartTime();
  for (int32_t i = 0; i < entries->length(); ++i) {
    auto* entry = entries->get(i).as<rt::Array>();
    if (!entry) continue;
    const int32_t lane = rt::valueToInt(entry->get(1));
    const double time = num(entry->get(0)), sustain = num(entry->get(2));
    // The sprite gets the lane within its half, while the x position and lanes_ use the full lane:
    // 6 is made as 2 but stands in column 6.
    auto note = rt::New<Note>(time, lane % 4, nullptr, false, true);
    note->setSustainLength(sustain);
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    note->set_x(std::floor(lane * GRID_SIZE));
    // Places the time within its section: 500 ms after the start of a 2000 ms section is a quarter
    // of the way down.
    note->set_y(std::floor(getYfromStrum(std::fmod(time - start, Conductor::stepCrochet * length))));
    lanes_[note.get()] = lane;
    // Points lastNote at the new sprite of the selected entry. Only the time is compared, so among
    // notes at one time the last in the list wins.
    if (curSelectedNote && num(curSelectedNote->get(0)) == note->strumTime()) lastNote = note, lastNoteLane_ = lane;
    curRenderedNotes->add(note);
    if (sustain > 0) {
      // The tail begins at the middle of the cell, just below the note.
      auto tail = rt::New<gx::GxSprite>(note->x + GRID_SIZE * 0.5, note->y + GRID_SIZE);
      const double h = std::floor(
          gx::GxMath::remapToRange(sustain, 0, Conductor::stepCrochet * length, 0, gridBG->get_height()));
      // A very short sustain still gets one pixel of height.
      tail->makeGraphic(8, std::max(1, rt::toInt32Saturating(h)));
      curRenderedSustains->add(tail);
    }
  }
}

// Stores a given note, or without one makes an entry from dummyArrow's height and the mouse
// column.
void ChartingState::addNote(rt::Ref<Note> n) {
  rt::Ref<rt::Array> entries = sectionNotes(curSection);
  if (!entries) return;
  if (n) {
    // An entry is time, full lane, sustain, in that order. laneOf has to be asked before
    // updateGrid clears the lanes.
    entries->push(rt::Value(rt::newArray({rt::Value(n->strumTime()), rt::Value(laneOf(n)), rt::Value(n->sustainLength())})));
  } else {
    const double time = getStrumTime(dummyArrow->y) + sectionStartTime();
    const int32_t lane = rt::toInt32(std::floor((gx::GxG::mouse ? gx::GxG::mouse->x : 0) / double(GRID_SIZE)));
    entries->push(rt::Value(rt::newArray({rt::Value(time), rt::Value(lane), rt::Value(0)})));
  }
  // This is the same array the song holds, not a copy, so changeNoteSustain edits the song
  // directly.
  curSelectedNote = rt::Ref<rt::Array>(entries->get(entries->length() - 1).as<rt::Array>());
  updateGrid();
  updateNoteUI();
  autosaveSong();
}

void ChartingState::deleteNote(rt::Ref<Note> note) {
  if (!note) return;
  const int32_t lane = laneOf(note);
  // Remembers the note and its lane for Control+Z, since updateGrid is about to drop the lane from
  // lanes_.
  lastNote = note, lastNoteLane_ = lane;
  // Runs from the end, so a removal does not shift entries still to be checked; duplicates at the
  // same time and lane go together.
  if (rt::Ref<rt::Array> entries = sectionNotes(curSection))
    for (int32_t i = entries->length() - 1; i >= 0; --i)
      if (sameNote(entries->get(i), note->strumTime(), lane)) entries->removeAt(i);
  updateGrid();
}

// Finds the stored entry behind a sprite; of several duplicates the last is selected. With no
// match the old selection stays.
void ChartingState::selectNote(rt::Ref<Note> note) {
  if (!note) return;
  const int32_t lane = laneOf(note);
  if (rt::Ref<rt::Array> entries = sectionNotes(curSection))
    for (int32_t i = 0; i < entries->length(); ++i)
      if (sameNote(entries->get(i), note->strumTime(), lane))
        curSelectedNote = rt::Ref<rt::Array>(entries->get(i).as<rt::Array>());
  updateGrid();
  updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
  // An entry without a sustain value is left alone. Otherwise the result stops at 0: 100 ms less a
  // step of 125 gives 0.
  if (curSelectedNote && curSelectedNote->length() > 2 && !curSelectedNote->get(2).isNull()) {
    const double now = num(curSelectedNote->get(2)) + value;
    curSelectedNote->set(2, rt::Value(std::isnan(now) ? now : std::max(now, 0.0)));
  }
  updateNoteUI();
  updateGrid();
}

// A section that does not exist leaves everything as it was. With updateMusic false the track is
// not paused or moved, which is how update follows a playing song.
void ChartingState::changeSection(int32_t sec, bool updateMusic) {
  GX_TRACE("changing section" + std::to_string(sec));
  if (!section(sec)) {
    GX_TRACE("bro wtf I AM NULL");
    return;
  }
  GX_TRACE("naw im not null");
  // Must be set before the seek below, because sectionStartTime counts up to curSection.
  curSection = sec;
  updateGrid();
  if (updateMusic) {
    if (auto track = music()) {
      track->pause();
      track->set_time(sectionStartTime());
    }
    if (vocals) {
      vocals->pause();
      vocals->set_time(music() ? music()->get_time() : 0);
    }
    updateCurStep();
  }
  updateGrid();
  updateSectionUI();
}

// Pauses and returns to the start of the section, or of the song. The vocals are moved last so
// they take the final time, and the grid is drawn again because curSection may have become 0.
void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  auto track = music();
  if (track) track->pause();
  if (vocals) vocals->pause();
  if (track) track->set_time(sectionStartTime());
  if (songBeginning) {
    if (track) track->set_time(0);
    curSection = 0;
  }
  if (vocals) vocals->set_time(track ? track->get_time() : 0);
  updateCurStep();
  updateGrid();
  updateSectionUI();
}

void ChartingState::copySection(int32_t sectionNum) {
  // Copies from sectionNum sections back. In section 5 with 2, section 3 goes to 5; in section 1
  // with 4, the target is raised to 4 so that the source is 0.
  const int32_t target = std::max(curSection, sectionNum), source = target - sectionNum;
  rt::Ref<rt::Array> from = sectionNotes(source), to = sectionNotes(target);
  if (!from || !to) return;
  // A snapshot: copying a section onto itself ends.
  const std::vector<rt::Value> entries = from->items;
  // Every section in between counts with the target's length and the present tempo: 125 ms × 16
  // steps × 2 sections moves notes by 4000 ms. Notes already in the target stay.
  const double shift = Conductor::stepCrochet * (sectionLength(target) * sectionNum);
  for (const rt::Value& v : entries)
    if (auto* e = v.as<rt::Array>())
      to->push(rt::Value(rt::newArray({rt::Value(num(e->get(0)) + shift), e->get(1), e->get(2)})));
  updateGrid();
}

void ChartingState::clearSection() {
  if (rt::Ref<rt::Record> sec = currentSection()) sec->set("sectionNotes", rt::Value(rt::newArray()));
  updateGrid();
}

// Empties the note lists only; the sections and their other settings remain.
void ChartingState::clearSong() {
  if (auto* list = _song->get("notes").as<rt::Array>())
    for (int32_t i = 0; i < list->length(); ++i)
      if (auto* sec = list->get(i).as<rt::Record>()) sec->set("sectionNotes", rt::Value(rt::newArray()));
  updateGrid();
}

// Only builds the record; the caller puts it into the song. The tempo it carries has no effect
// while changeBPM is false.
rt::Ref<rt::Record> ChartingState::newSection(int32_t lengthInSteps, bool mustHitSection, bool altAnim) {
  auto sec = rt::newRecord();
  sec->setEntries({{"lengthInSteps", rt::Value(lengthInSteps)},
                   {"bpm", _song->get("bpm")},
                   {"changeBPM", rt::Value(false)},
                   {"mustHitSection", rt::Value(mustHitSection)},
                   {"sectionNotes", rt::Value(rt::newArray())},
                   {"typeOfSection", rt::Value(0)},
                   {"altAnim", rt::Value(altAnim)}});
  return sec;
}

void ChartingState::shiftNotes(int32_t measure, int32_t step, int32_t ms) {
  const double beat = 60000 / num(_song->get("bpm"));
  // A measure is four beats and a step a quarter beat. At 120 BPM, one measure and two steps make
  // 4.5 × 500 = 2250 ms, and added becomes trunc(1.125) = 1.
  const double shift = (measure * 4 + step * 0.25) * beat + ms;
  const int32_t added = rt::toInt32(std::trunc(shift / beat * 0.25));
  GX_TRACE(rt::numberToString(shift) + "," + std::to_string(added));
  auto* old = _song->get("notes").as<rt::Array>();
  const std::vector<rt::Value> sections = old ? old->items : std::vector<rt::Value>();
  auto fresh = rt::newArray();
  if (shift > 0)
    for (int32_t i = 0; i < added; ++i) fresh->push(rt::Value(newSection()));
  auto flag = [](const rt::Record* r, const char* name, bool otherwise) {
    const rt::Value v = r ? r->get(name) : rt::Value();
    return v.isBool() ? v.asBool() : otherwise;
  };
  for (const rt::Value& s : sections) {
    auto* r = s.as<rt::Record>();
    // Sections are rebuilt at 16 steps without a tempo change of their own. All of them are made
    // before any notes move, as a note may land in a different section than its old one.
    fresh->push(rt::Value(newSection(16, flag(r, "mustHitSection", false), flag(r, "altAnim", true))));
  }
  for (size_t d = 0; d < sections.size(); ++d) {
    auto* r = sections[d].as<rt::Record>();
    if (!r) continue;
    // With a negative shift several old sections can meet at index 0, where the flags of the last
    // one stay: for added = -2, those of section 2.
    if (auto* target = fresh->get(std::max(int32_t(d) + added, 0)).as<rt::Record>()) {
      target->set("mustHitSection", r->get("mustHitSection"));
      target->set("altAnim", r->get("altAnim"));
    }
    auto* entries = r->get("sectionNotes").as<rt::Array>();
    if (!entries) continue;
    for (const rt::Value& v : entries->items) {
      auto* e = v.as<rt::Array>();
      if (!e) continue;
      const double t = std::max(num(e->get(0)) + shift, 0.0);
      e->set(0, rt::Value(t));
      // The new time alone picks the section, at the song's own tempo: 2250 ms with a beat of 500
      // gives floor(1.125) = 1.
      const int32_t at = rt::toInt32Saturating(std::floor(t * 0.25 / beat));
      // Notes carried past the last section get default sections to stand in.
      while (at >= fresh->length() && at < (1 << 20)) fresh->push(rt::Value(newSection()));
      // The entry array itself moves over, so curSelectedNote still refers to a note in the song.
      // Each section here came from newSection and so has its list.
      if (auto* target = fresh->get(at).as<rt::Record>()) target->get("sectionNotes").as<rt::Array>()->push(v);
    }
  }
  _song->set("notes", rt::Value(fresh));
  updateGrid();
  updateSectionUI();
  updateNoteUI();
}

// Gives one element per section, the stored lists themselves rather than one flat list or copies.
rt::Ref<rt::Array> ChartingState::getNotes() {
  auto out = rt::newArray();
  if (auto* list = _song->get("notes").as<rt::Array>())
    for (int32_t i = 0; i < list->length(); ++i)
      if (auto* sec = list->get(i).as<rt::Record>()) out->push(sec->get("sectionNotes"));
  return out;
}

void ChartingState::swapSection() {
  rt::Ref<rt::Array> entries = sectionNotes(curSection);
  if (!entries) return;
  // Only the lane changes: times and sustains keep their fractions.
  for (int32_t i = 0; i < entries->length(); ++i) {
    // Adding 4 modulo 8 trades the halves: lane 1 becomes 5 and lane 6 becomes 2.
    if (auto* e = entries->get(i).as<rt::Array>()) e->set(1, rt::Value((rt::valueToInt(e->get(1)) + 4) % 8));
    updateGrid();
  }
}

}  // namespace game
