// The chart editor's frame update: keys, mouse, playback, the play test and
// the two information texts.
#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxMath.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/editor/ChartingState.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

// The lane keys rely on ONE to ONE + 7 being consecutive codes.
constexpr int32_t TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, SPACE = 32, LEFT = 37, RIGHT = 39, ONE = 49,
                  A = 65, D = 68, E = 69, Q = 81, R = 82, S = 83, W = 87, Z = 90;

bool just(int32_t code) { return gx::GxG::keys && gx::GxG::keys->checkStatus(code, gx::GxInputStatus::JUST_PRESSED); }
bool held(int32_t code) { return gx::GxG::keys && gx::GxG::keys->checkStatus(code, gx::GxInputStatus::PRESSED); }

std::string shortNumber(double d) { return rt::numberToString(d); }

}  // namespace

// Step and song position are read from the track first, because the strum line, the section change
// and the key handlers below all work from them.
void ChartingState::update(double elapsed) {
  updateHeads();
  snapText->set_text("Snap: 1/" + std::to_string(snap) + " (" +
                     (doSnapShit ? "Control to disable" : "Snap Disabled, Control to renable") +
                     ")\nAdd Notes: 1-8 (or click)\n");
  curStep = recalculateSteps();
  // Every key waits while a text field has the focus: typing "2" into the
  // song name adds no note and ENTER does not leave.
  const bool keys = !typing();
  // The snap text was set above, so it shows the new state on the next frame.
  if (keys && just(CONTROL)) doSnapShit = !doSnapShit;
  auto track = music();
  Conductor::songPosition = track ? track->get_time() : 0;
  _song->set("song", rt::Value(typingShit->get_text()));
  if (keys) frameKeys();
  const int32_t length = sectionLength(curSection);
  // fmod wraps the position into one section. With stepCrochet 125 and 16 steps a section lasts
  // 2000 ms, so 2500 ms after its start counts as 500 and puts the line a quarter of the way down.
  strumLine->set_y(getYfromStrum(
      std::fmod(Conductor::songPosition - sectionStartTime(), Conductor::stepCrochet * length)));
  if (playClaps) clapNotes();
  // Sections are counted here as 16 steps each: from section 0 the move comes at step 16. A
  // missing next section is added first, since changeSection refuses one that does not exist, and
  // false keeps the music running without a seek.
  if (curBeat % 4 == 0 && curStep >= 16 * (curSection + 1)) {
    GX_TRACE(std::to_string(curStep));
    GX_TRACE(std::to_string(length * (curSection + 1)));
    GX_TRACE("DUMBSHIT");
    if (!section(curSection + 1)) addSection();
    changeSection(curSection + 1, false);
  }
  frameMouse();
  // setUpPlayTest runs only on the ENTER press, and the state is left only when it returns true.
  if (keys && just(ENTER) && setUpPlayTest()) {
    lastSection = curSection;
    if (auto m = music()) m->stop();
    if (vocals) vocals->stop();
    gx::GxG::switchState(LoadingState::getNextState(newPlayState()));
  }
  if (keys) {
    if (just(E)) changeNoteSustain(Conductor::stepCrochet);
    if (just(Q)) changeNoteSustain(-Conductor::stepCrochet);
    if (just(TAB)) {
      int32_t tab = UI_box->get_selected_tab();
      // The tab wraps within 0 to 2: Shift goes from 0 to 2, a plain TAB from 2 to 0.
      if (held(SHIFT)) tab = tab - 1 < 0 ? 2 : tab - 1;
      else tab = tab + 1 >= 3 ? 0 : tab + 1;
      UI_box->set_selected_tab(tab);
    }
    // Despite its name this handles shortcut keys, and it runs only while no text field has the
    // focus.
    frameTyping();
  }
  _song->set("bpm", rt::Value(tempBpm));
  const double length2 = track ? track->get_length() : 0;
  bpmTxt->set_text(shortNumber(gx::GxMath::roundDecimal(Conductor::songPosition / 1000, 2)) + " / " +
                   shortNumber(gx::GxMath::roundDecimal(length2 / 1000, 2)) + "\nSection: " +
                   std::to_string(curSection) + "\nCurStep: " + std::to_string(curStep));
  pollSaveDialog();
  MusicBeatState::update(elapsed);
}

// Lane keys first try to delete what lies under the strum line; only when nothing was deleted do
// they add notes at the song position.
void ChartingState::frameKeys() {
  bool pressed[8];
  bool any = false;
  for (int32_t i = 0; i < 8; ++i) pressed[i] = just(ONE + i), any = any || pressed[i];
  if (!any) return;
  bool deleted = false;
  // The key of lane k deletes the notes of lane k under the strum line.
  for (int32_t i = 0; curRenderedNotes->members && i < int32_t(curRenderedNotes->members->size()); ++i) {
    // The member list is read anew on each pass because deleteNote empties and refills the group
    // through updateGrid.
    rt::Ref<Note> note(static_cast<Note*>((*curRenderedNotes->members)[size_t(i)].get()));
    // The full lane from 0 to 7 is needed here, as the sprite itself was made with lane % 4.
    const int32_t lane = laneOf(note);
    if (note && lane >= 0 && lane < 8 && pressed[lane] && strumLine->overlaps(note)) {
      deleteNote(note);
      deleted = true;
      GX_TRACE("deelte note");
    }
  }
  // One deletion ends the call, so other lane keys pressed in the same frame add nothing.
  if (deleted) return;
  for (int32_t i = 0; i < 8; ++i)
    if (pressed[i]) {
      auto n = rt::New<Note>(Conductor::songPosition, i);
      n->setSustainLength(0);
      // Recorded before addNote, which asks laneOf for the lane to store; without it laneOf would
      // fall back on the note's own noteData.
      lanes_[n.get()] = i;
      addNote(n);
    }
}

// Plays a sound for a note the strum line touches. The claps list holds those already sounded, so
// a note does not repeat on the next frame; the pauses in frameTyping clear it.
void ChartingState::clapNotes() {
  auto track = music();
  if (!curRenderedNotes->members) return;
  const auto members = *curRenderedNotes->members;
  for (const rt::Ref<gx::GxBasic>& m : members) {
    if (!track || !track->get_playing()) break;
    rt::Ref<Note> note(static_cast<Note*>(m.get()));
    if (!gx::GxG::overlap(rt::Value(strumLine), rt::Value(note))) continue;
    if (std::find(claps.begin(), claps.end(), note) != claps.end()) continue;
    claps.push_back(note);
    if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::sound("SNAP")));
  }
}

void ChartingState::frameMouse() {
  auto* mouse = gx::GxG::mouse.get();
  if (!mouse) return;
  const double mx = mouse->x, my = mouse->y;
  // The borders are outside, and the height follows the section's length: at length 0 the single
  // row drawn by updateGrid takes no new note.
  const bool inGrid = mx > gridBG->x && mx < gridBG->x + gridBG->get_width() && my > gridBG->y &&
                      my < gridBG->y + GRID_SIZE * sectionLength(curSection);
  if (mouse->get_justPressed()) {
    // The first pass only asks whether a note was hit, so a click that deletes or selects does not
    // also add one.
    bool overNote = false;
    for (int32_t i = 0; curRenderedNotes->members && i < int32_t(curRenderedNotes->members->size()); ++i)
      if (mouse->overlaps((*curRenderedNotes->members)[size_t(i)])) overNote = true;
    if (overNote) {
      for (int32_t i = 0; curRenderedNotes->members && i < int32_t(curRenderedNotes->members->size()); ++i) {
        rt::Ref<Note> note(static_cast<Note*>((*curRenderedNotes->members)[size_t(i)].get()));
        if (!mouse->overlaps(note)) continue;
        if (held(CONTROL)) selectNote(note);
        else deleteNote(note);
      }
    } else if (inGrid) {
      // The time comes from dummyArrow as the previous frame left it, so its snapping carries into
      // the note.
      addNote();
    }
  }
  if (inGrid) {
    // Cuts down to whole cells: 2.6 cells becomes 2. Shift leaves the height free.
    dummyArrow->set_x(std::floor(mx / GRID_SIZE) * GRID_SIZE);
    dummyArrow->set_y(held(SHIFT) ? my : std::floor(my / GRID_SIZE) * GRID_SIZE);
  }
}

void ChartingState::frameTyping() {
  auto track = music();
  // Control+Z toggles the last note. Adding it back makes it the selected entry, and updateGrid
  // then points lastNote at its new sprite, so the next press deletes it again.
  if (held(CONTROL) && just(Z) && lastNote) {
    bool shown = false;
    if (curRenderedNotes->members)
      for (const auto& m : *curRenderedNotes->members) shown = shown || m.get() == lastNote.get();
    if (shown) {
      GX_TRACE("delete note");
      deleteNote(lastNote);
    } else {
      GX_TRACE("add note");
      addNote(lastNote);
    }
  }
  const int32_t n = held(SHIFT) ? 4 : 1;
  if (!held(CONTROL)) {
    if (just(RIGHT) || just(D)) changeSection(curSection + n);
    if (just(LEFT) || just(A)) changeSection(curSection - n);
  }
  if (just(SPACE) && track) {
    if (track->get_playing()) {
      track->pause();
      if (vocals) vocals->pause();
      claps.clear();
    } else {
      if (vocals) vocals->play();
      track->play();
    }
  }
  if (just(R)) resetSection(held(SHIFT));
  // Runs before the wheel and W/S moves, so a rewind past the start is caught here on a later
  // frame.
  if (track && (track->get_time() < 0 || curStep < 0)) track->set_time(0);
  const int32_t wheel = gx::GxG::mouse ? gx::GxG::mouse->wheel : 0;
  if (wheel != 0 && track) {
    track->pause();
    if (vocals) vocals->pause();
    claps.clear();
    // With snap on, the move starts from the current step instead of the exact time. At step 8,
    // stepCrochet 125 and snap 1, a wheel of 1 goes from 1000 to 875 ms. With snap off it moves
    // 0.4 of a step, here 50 ms.
    const double stepMs = curStep * Conductor::stepCrochet;
    GX_TRACE(rt::numberToString(Conductor::stepCrochet / snap));
    if (doSnapShit) track->set_time(stepMs - wheel * Conductor::stepCrochet / snap);
    else track->set_time(track->get_time() - wheel * Conductor::stepCrochet * 0.4);
    GX_TRACE(rt::numberToString(stepMs) + " + " + rt::numberToString(Conductor::stepCrochet / snap) + " -> " +
             rt::numberToString(track->get_time()));
    // Takes the time back from the track, so the vocals follow where it really landed.
    if (vocals) vocals->set_time(track->get_time());
  }
  if (!track) return;
  if (!held(SHIFT)) {
    if (held(W) || held(S)) {
      track->pause();
      if (vocals) vocals->pause();
      claps.clear();
      // Scaled by the frame time: 700 ms of song per second held, at any frame rate.
      const double by = 700 * gx::GxG::elapsed;
      track->set_time(track->get_time() + (held(W) ? -by : by));
      if (vocals) vocals->set_time(track->get_time());
    }
  } else if (just(W) || just(S)) {
    track->pause();
    if (vocals) vocals->pause();
    // Shift moves two steps per press instead of gliding.
    track->set_time(track->get_time() + (just(W) ? -2 : 2) * Conductor::stepCrochet);
    if (vocals) vocals->set_time(track->get_time());
  }
}

}  // namespace game
