/*
 * Answers the small questions that come up while presses and bot play are judged, and carries out
 * the strum and rating effects that follow. PressCandidates collects its result over one walk of
 * the notes and must be cleared before the next. The other functions keep no state of their own
 * and work on the note, strum or HUD they are given, together with the global play settings.
 */
#include "game/play/NoteCallbacks.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/GxAnimation.h"
#include "game/data/PlayStateChangeables.h"
#include "game/play/Boyfriend.h"
#include "game/play/HitJudge.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/SongSetup.h"
#include "runtime/Diagnostics.h"

namespace game::notecb {

namespace {

constexpr double DUPLICATE_MS = 10;
constexpr double TIMING_FADE = 0.02;
constexpr int32_t TIMING_SHOWN_UPDATES = 20;
constexpr double STRUM_GLOW_SHIFT = -13;

// Reads the flags left by the note's last update; Note::hittableAt is the test for an exact
// position.
bool hittable(const Note& n) { return n.canBeHit() && n.mustPress() && !n.tooLate() && !n.wasGoodHit(); }

bool currentIs(const gx::GxSprite& sprite, const char* name) {
  if (!sprite.animation) return false;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a && a->name && *a->name == name;
}

}  // namespace

int32_t compareByTime(const Note* a, const Note* b) {
  return int32_t(std::trunc((a ? a->strumTime() : 0) - (b ? b->strumTime() : 0)));
}

int32_t orderByTime(const Note* a, const Note* b) {
  const double ta = a ? a->strumTime() : 0;
  const double tb = b ? b->strumTime() : 0;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

// The four go together: a lane left in settled_ would ignore its notes in the next pass.
void PressCandidates::clear() {
  candidates_.clear();
  duplicates_.clear();
  lanesSeen_.clear();
  settled_.fill(false);
}

void PressCandidates::visit(Note& note) {
  const int32_t lane = note.noteData();
  // The range test also guards the index into settled_.
  if (!hittable(note) || lane < 0 || lane > 3 || settled_[size_t(lane)]) return;
  bool seen = false;
  for (int32_t l : lanesSeen_) seen = seen || l == lane;
  if (!seen) {
    candidates_.emplace_back(&note);
    lanesSeen_.push_back(lane);
    return;
  }
  // The second note settles the lane whatever the comparison below decides. With a candidate at
  // 1000, one at 1008 is a duplicate, one at 950 replaces it, and one at 1100 is dropped.
  settled_[size_t(lane)] = true;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    Note& c = *candidates_[i];
    if (c.noteData() != lane) continue;
    if (std::abs(note.strumTime() - c.strumTime()) < DUPLICATE_MS) {
      duplicates_.emplace_back(&note);
      return;
    }
    if (c.strumTime() > note.strumTime()) {
      // The reference c is invalid after the erase, hence the return. The replacement goes to the
      // back, so candidates are not ordered by lane or time.
      candidates_.erase(candidates_.begin() + std::ptrdiff_t(i));
      candidates_.emplace_back(&note);
      return;
    }
  }
}

bool botPlayWants(const Note& note, double strumLineY) {
  const bool passed = PlayStateChangeables::useDownscroll ? note.y > strumLineY : note.y < strumLineY;
  return passed && PlayStateChangeables::botPlay && note.mustPress() && (note.canBeHit() || note.tooLate());
}

void botPlayHit(HitJudge& judge, const ReplayPlayback& playback, Note& note, double at) {
  if (songSetup().loadRep) {
    const rt::Value entry = playback.findByTime(note.strumTime());
    GX_TRACE(entry.toString());
    if (entry.isNull()) return;
  }
  // The hit may take the note out of the lanes: the hold is read first.
  const double sustain = note.sustainLength();
  // Keeps the note alive through the hit even if the lanes let go of theirs.
  rt::Ref<Note> keep(&note);
  judge.hit(note, at);
  if (PlayStage::boyfriend) PlayStage::boyfriend->setHoldTimer(sustain);
}

void strumPressAnim(gx::GxSprite& strum, bool pressed, bool held) {
  if (!strum.animation) return;
  // A strum showing a hit is not set back to "pressed" while the key stays down; releasing the key
  // returns it to "static" either way.
  if (pressed && !currentIs(strum, "confirm")) strum.animation->play("pressed");
  if (!held) strum.animation->play("static");
  // Recentred before the shift, so that repeated calls do not add up to more than 13 pixels.
  strum.centerOffsets();
  if (currentIs(strum, "confirm") && songSetup().curStage.rfind("school", 0) != 0) {
    strum.offset->x += STRUM_GLOW_SHIFT;
    strum.offset->y += STRUM_GLOW_SHIFT;
  }
}

void ratingFadeUpdate(PlayHud& hud) { hud.dimTiming(TIMING_FADE); }

// Any of the three sprites may be null and is then passed over; the countdown for the timing text
// starts regardless.
void ratingFadeComplete(PlayHud& hud, const rt::Ref<gx::GxBasic>& text, const rt::Ref<gx::GxBasic>& combo,
                        const rt::Ref<gx::GxBasic>& rating) {
  if (text) text->destroy();
  if (combo) combo->destroy();
  hud.dropTimingAfter(TIMING_SHOWN_UPDATES);
  if (rating) rating->destroy();
}

}  // namespace game::notecb
