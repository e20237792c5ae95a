// The note lanes: generation of the waiting notes from the chart, the strum
// line, spawning, and the note pass: once per update every live note is
// shown or hidden by lateness, placed against its strum and the song clock,
// clipped at the strum line when it is a held piece being played, sung by
// the opponent when due, kept on its strum, and missed when too late (what
// a sung or missed note counts is the judge's).
#include "game/play/NoteLanes.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxSprite.h"
#include "engine/util/GxSort.h"
#include "game/data/Chart.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/Note.h"
#include "game/play/NoteCallbacks.h"
#include "game/play/NoteSkin.h"
#include "game/play/OffScreen.h"
#include "game/play/PlayScene.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "runtime/LiveArray.h"
#include "runtime/Diagnostics.h"
#include "runtime/Record.h"
#include "runtime/Sort.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr int32_t LANE_COUNT = 4;
// A note at 5000 may enter once the time passed to spawnUpTo is beyond 1500.
constexpr double SPAWN_AHEAD_MS = 3500;
// At speed 2, a note 100 ms away stands 90 pixels from its strum.
constexpr double PIXELS_PER_MS = 0.45;
constexpr double SUSTAIN_SHIFT = 17;
constexpr double STRUM_GLOW_SHIFT = -13;

bool endsWith(const std::optional<std::string>& s, const char* suffix) {
  if (!s) return false;
  const size_t n = std::char_traits<char>::length(suffix);
  // The size is compared first, since the subtraction would wrap around for a string shorter than
  // the suffix.
  return s->size() >= n && s->compare(s->size() - n, n, suffix) == 0;
}

// The current animation's name, read in place.
const std::optional<std::string>* animationName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  // Points into the animation, which the sprite has to go on holding; use the result at once and
  // do not store it.
  return a ? &a->name : nullptr;
}

bool animationEndsWith(const gx::GxSprite& sprite, const char* suffix) {
  const std::optional<std::string>* n = animationName(sprite);
  return n && endsWith(*n, suffix);
}

bool animationIs(const gx::GxSprite& sprite, const char* name) {
  const std::optional<std::string>* n = animationName(sprite);
  return n && *n && **n == name;
}

}  // namespace

rt::Ref<NoteLanes::SpriteGroup> NoteLanes::strumLineNotes;
rt::Ref<NoteLanes::SpriteGroup> NoteLanes::playerStrums;
rt::Ref<NoteLanes::SpriteGroup> NoteLanes::cpuStrums;

void NoteLanes::resetStatics() {
  strumLineNotes = nullptr;
  playerStrums = nullptr;
  cpuStrums = nullptr;
}

NoteLanes::NoteLanes(PlayScene& scene) : scene_(scene) {}
NoteLanes::~NoteLanes() = default;

void NoteLanes::createStrumLine(bool downscroll) {
  strumLine_ = rt::New<gx::GxSprite>(0, 50);
  strumLine_->makeGraphic(gx::GxG::width, 10);
  strumLine_->scrollFactor->set(0, 0);
  // With a screen height of 720 the line stands at 555.
  if (downscroll) strumLine_->y = gx::GxG::height - 165;
  // Only this group joins the scene here; the player and cpu groups are used to reach strums by
  // side.
  strumLineNotes = rt::New<SpriteGroup>();
  scene_.addMember(strumLineNotes);
  playerStrums = rt::New<SpriteGroup>();
  cpuStrums = rt::New<SpriteGroup>();
}

double NoteLanes::strumLineY() const { return strumLine_ ? strumLine_->y : 0; }

void NoteLanes::generate(const Chart& song) {
  notes_ = rt::New<gx::GxTypedGroup<Note>>();
  scene_.addMember(notes_);
  NoteSkin skin;  // learnt from the first note, shared by the rest
  for (const ChartSection& section : song.sections)
    for (const ChartNote& note : section.notes) addChartNote(note, section.mustHitSection, skin);
  // Trail pieces are queued straight after their head and may be later than the next head, and
  // spawnUpTo looks at the front only, so the queue must be in time order. Being stable, the sort
  // keeps notes of equal time as generated; previous-note links are unaffected.
  rt::stableSort(unspawnNotes_.list(),
                 [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) { return notecb::orderByTime(a.get(), b.get()); });
  generatedMusic_ = true;
}

// The reader left out the notes whose time or lane is no number of the
// chart's range, and held the hold lengths within its bound.
void NoteLanes::addChartNote(const ChartNote& entry, bool mustHitSection, NoteSkin& skin) {
  const double sustain = entry.length;
  // The saved offset and the song's own are both added in milliseconds; a sum below zero is held
  // at 0.
  double t = entry.time + rt::valueToFloat(savedSetting("offset")) + SongClock::songOffset;
  if (t < 0) t = 0;
  // Lanes 0 to 3 belong to the side the section names and higher ones to the other. Lane 6 in a
  // must-hit section is lane 2 of the opponent.
  const auto lane = int32_t(std::trunc(std::fmod(entry.lane, LANE_COUNT)));
  const bool owned = entry.lane > 3 ? !mustHitSection : mustHitSection;
  const double half = gx::GxG::width * 0.5;

  // The link goes to the last note queued, whatever its lane or side.
  rt::Ref<Note> prev = unspawnNotes_.empty() ? nullptr : unspawnNotes_.back();
  rt::Ref<Note> note = rt::New<Note>(skin, t, lane, prev, false);
  // Leaves before the note is queued, so a skipped opponent note gets no trail and does not become
  // the previous note of the next one.
  if (!owned && PlayStateChangeables::Optimize) return;
  note->setSustainLength(sustain);
  note->scrollFactor->set(0, 0);
  unspawnNotes_.push_back(note);

  const double step = Conductor::stepCrochet;
  // Only whole steps count: 500 ms at a step of 150 gives 3 pieces. A step of 0 gives none and
  // avoids the division.
  const double pieces = step > 0 ? std::floor(sustain / step) : 0;
  for (int32_t k = 0; k < pieces; ++k) {
    // The first piece comes one step after the head: from 1000 at a step of 150 they fall at 1150,
    // 1300 and 1450. The queue's back must be the preceding piece, because constructing this one
    // stretches it.
    rt::Ref<Note> piece = rt::New<Note>(skin, t + step * k + step, lane, unspawnNotes_.back(), true);
    piece->scrollFactor->set(0, 0);
    unspawnNotes_.push_back(piece);
    piece->setMustPress(owned);
    if (owned) piece->x += half;
  }
  note->setMustPress(owned);
  if (owned) note->x += half;
}

// Pieces are counted for both sides, the other two for the player only. A player's head with 3
// pieces and an opponent's head with 2 give pieces 5, judged 4 and heads 1.
NoteLanes::Counts NoteLanes::waitingCounts() const {
  Counts counts;
  for (const rt::Ref<Note>& n : unspawnNotes_) {
    if (!n) continue;
    counts.pieces += n->isSustainNote() ? 1 : 0;
    if (!n->mustPress()) continue;
    ++counts.judged;
    counts.heads += n->isSustainNote() ? 0 : 1;
  }
  return counts;
}

// The times come in queue order, which is ascending after generate().
std::vector<double> NoteLanes::waitingHeadTimes() const {
  std::vector<double> heads;
  for (const rt::Ref<Note>& n : unspawnNotes_)
    if (n && n->mustPress() && !n->isSustainNote()) heads.push_back(n->strumTime());
  return heads;
}

rt::Value NoteLanes::waitingView(rt::Object& holder) {
  // The view reaches the queue through a plain pointer, so it must not be used once these lanes
  // are gone.
  NoteQueue* queue = &unspawnNotes_;
  return rt::liveArray<rt::Ref<Note>>(holder, queue, [queue](rt::Object&) { return &queue->list(); });
}

// The list is taken as given, without sorting. It should be in time order, since a late note at
// the front holds back those behind it.
void NoteLanes::replaceWaiting(std::vector<rt::Ref<Note>> notes) { unspawnNotes_.list() = std::move(notes); }

// Creates rectangles ahead of play; spareClipRect allocates during a pass only after these have
// run out.
void NoteLanes::reserveClipRects(size_t pieces) {
  spareClipRects_.reserve(pieces);
  while (spareClipRects_.size() < pieces) spareClipRects_.push_back(rt::New<gx::GxRect>());
}

// Adds at most one note per call, so a chord of four needs four calls. A null entry at the front
// stops spawning.
void NoteLanes::spawnUpTo(double time) {
  if (unspawnNotes_.empty() || !unspawnNotes_.front() || !notes_) return;
  if (!(unspawnNotes_.front()->strumTime() - time < SPAWN_AHEAD_MS)) return;
  notes_->add(unspawnNotes_.front());
  unspawnNotes_.popFront();
}

double NoteLanes::scrollSpeed() const {
  // A setting of exactly 1 means "the chart's own speed".
  double speed = PlayStateChangeables::scrollSpeed;
  if (speed == 1) speed = songSetup().chart().speed.value_or(0);
  // Rounded to two decimals, so 1.236 scrolls as 1.24; a chart without a speed gives 0.
  return gx::GxMath::roundDecimal(speed, 2);
}

void NoteLanes::update(double time, Reports& reports) {
  if (!notes_) return;
  // Speed and time are fixed once for the pass, so that all notes are placed by the same values.
  noteSpeed_ = scrollSpeed();
  passTime_ = time;
  each([this, &reports](Note& note) { updateNote(note, reports); });
}

// The order matters: a note is placed, then an opponent's due note is sung and leaves, and only
// the rest follow their strum and are tested for a miss.
void NoteLanes::updateNote(Note& note, Reports& reports) {
  const bool late = note.tooLate();
  note.set_active(!late);
  note.set_visible(!late);
  if (!note.modifiedByLua()) placeNote(note);
  if (!note.mustPress() && note.wasGoodHit()) {
    // Reported before the kill and destroy, while the note is still whole.
    reports.opponentSang(note, passTime_);
    note.set_active(false);
    note.kill();
    notes_->remove(rt::Ref<Note>(&note), true);
    note.destroy();
    return;
  }
  followStrum(note);
  // Where followStrum has put x at the strum's left edge, a piece 36 wide moves right by 18 + 17 =
  // 35.
  if (note.isSustainNote()) note.set_x(note.x + note.width / 2 + SUSTAIN_SHIFT);
  if (note.mustPress() && note.tooLate()) {
    reports.passedUnplayed(note, passTime_);
    // Hidden again here because followStrum has copied the strum's visibility over the earlier
    // setting.
    note.set_visible(false);
    note.kill();
    // A missed note is killed but not destroyed; it is kept here until destroy().
    passed_.emplace_back(&note);
    notes_->remove(rt::Ref<Note>(&note), true);
  }
}

void NoteLanes::placeNote(Note& note) {
  const int32_t lane = std::abs(note.noteData());
  // The opponent's lane indexes strumLineNotes directly, so that side's strums have to be its
  // first members.
  gx::GxSprite* strum = note.mustPress() ? (playerStrums ? playerStrums->memberAt(lane) : nullptr)
                                       : (strumLineNotes ? strumLineNotes->memberAt(lane) : nullptr);
  if (!strum) return;
  // Negative until the note is due. At speed 2, 1000 ms early, it is -900, which puts the note 900
  // below the strum, or 900 above it in downscroll.
  const double distance = PIXELS_PER_MS * (passTime_ - note.strumTime()) * noteSpeed_;
  const bool down = PlayStateChangeables::useDownscroll;
  double y = down ? strum->y + distance : strum->y - distance;
  if (note.isSustainNote()) {
    if (!down) y -= note.height / 2;
    else if (animationEndsWith(note, "end")) y += note.get_prevNote()->height;
    else y += note.height / 2;
  }
  // Must come before the clipping, which measures from the note's y.
  note.set_y(y);
  if (note.isSustainNote() && clipQualifies(note)) clipSustain(note);
}

bool NoteLanes::clipQualifies(Note& note) const {
  if (PlayStateChangeables::botPlay) return true;
  rt::Ref<Note> prev = note.get_prevNote();
  // A piece counts as played when it is the opponent's, was hit itself, or follows a hit note and
  // cannot be hit at the moment. Bot play skips this test and the position test below.
  const bool played = !note.mustPress() || note.wasGoodHit() || (prev->wasGoodHit() && !note.canBeHit());
  if (!played || !strumLine_) return false;
  const double line = strumLine_->y + Note::swagWidth / 2;
  const double shift = note.offset->y * note.scale->y;
  if (PlayStateChangeables::useDownscroll) return note.y - shift + note.height >= line;
  return line >= note.y + shift;
}

void NoteLanes::clipSustain(Note& note) {
  gx::GxSprite* strum = strumLineNotes ? strumLineNotes->memberAt(std::abs(note.noteData())) : nullptr;
  if (!strum) return;
  // The cut lies 56 pixels below the strum's top. Clip rectangles are in unscaled frame pixels,
  // hence the divisions by scale.
  const double cut = strum->y + Note::swagWidth / 2;
  // Each piece keeps one rectangle, rewritten and set again on every pass.
  rt::Ref<gx::GxRect> rect = note.clipRect ? note.clipRect : spareClipRect();
  if (PlayStateChangeables::useDownscroll) {
    rect->set(0, 0, note.frameWidth * 2, note.frameHeight * 2);
    // With the cut at 600, y at 560, a scale of 2 and a frame 44 high, the height is 20 and y is
    // 24, so frame rows 24 to 44 remain.
    rect->height = (cut - note.y) / note.scale->y;
    rect->y = note.frameHeight - rect->height;
  } else {
    rect->set(0, 0, note.width / note.scale->x, note.height / note.scale->y);
    // With the cut at 106, y at 66, a scale of 2 and a height of 88, y is 20 and the rectangle's
    // height falls from 44 to 24, dropping the first 20 rows.
    rect->y = (cut - note.y) / note.scale->y;
    rect->height -= rect->y;
  }
  note.set_clipRect(rect);
}

rt::Ref<gx::GxRect> NoteLanes::spareClipRect() {
  if (spareClipRects_.empty()) return rt::New<gx::GxRect>();
  rt::Ref<gx::GxRect> rect = std::move(spareClipRects_.back());
  spareClipRects_.pop_back();
  return rect;
}

// Copies the strum's state on every pass, so a strum that is moved, hidden or faded takes its
// notes along. The alpha replaces whatever the note had set for itself, such as the 0.6 of a trail
// piece.
void NoteLanes::followStrum(Note& note) {
  if (note.modifiedByLua()) return;
  const int32_t lane = std::abs(note.noteData());
  gx::GxSprite* strum = nullptr;
  if (note.mustPress()) strum = playerStrums ? playerStrums->memberAt(lane) : nullptr;
  else if (!note.wasGoodHit()) strum = strumLineNotes ? strumLineNotes->memberAt(lane) : nullptr;
  if (!strum) return;
  note.set_visible(strum->visible);
  note.set_x(strum->x);
  if (!note.isSustainNote()) note.set_angle(strum->angle);
  note.set_alpha(strum->alpha);
}

template <class Pred>
rt::Ref<Note> NoteLanes::earliest(Pred wanted) {
  // The list is shared between calls and emptied at both ends, so it holds no note longer than
  // needed; the predicate must not call earliest itself.
  scratch_.clear();
  each([&](Note& n) {
    if (wanted(n)) scratch_.emplace_back(&n);
  });
  // Times less than 1 ms apart compare equal, and such notes stay in the order of the walk.
  rt::stableSort(scratch_, [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) {
    return notecb::compareByTime(a.get(), b.get());
  });
  rt::Ref<Note> first = scratch_.empty() ? nullptr : scratch_.front();
  scratch_.clear();
  return first;
}

// Goes by the flags of the last update, while hittableAt tests the exact position of a press.
rt::Ref<Note> NoteLanes::hittable(int32_t lane) {
  return earliest([&](const Note& n) {
    return n.canBeHit() && n.mustPress() && !n.tooLate() && !n.wasGoodHit() && n.noteData() == lane;
  });
}

rt::Ref<Note> NoteLanes::hittableAt(int32_t lane, double position) {
  return earliest([&](const Note& n) { return n.noteData() == lane && n.hittableAt(position); });
}

int32_t NoteLanes::countHittable() const {
  int32_t count = 0;
  if (notes_)
    notes_->walkMembers([&](Note& n) {
      if (n.exists && n.alive && n.canBeHit() && n.mustPress() && !n.tooLate()) ++count;
    });
  return count;
}

void NoteLanes::discard(Note& note) {
  // Keeps the note alive after the group drops it, so that destroy() below still has an object to
  // work on.
  rt::Ref<Note> held(&note);
  note.kill();
  if (notes_) notes_->remove(held, true);
  note.destroy();
}

void NoteLanes::destroy() {
  // Waiting and passed notes are in no group, so nothing else here would destroy them; live ones
  // sit in notes_, a member of the scene.
  for (const rt::Ref<Note>& n : unspawnNotes_)
    if (n) n->destroy();
  unspawnNotes_.list().clear();
  for (const rt::Ref<Note>& n : passed_) n->destroy();
  passed_.clear();
  destroyUnlessMember(scene_.shown(), strumLine_.get());
}

void NoteLanes::sortForDrawing(bool downscroll) {
  // Does nothing until generate() has finished.
  if (generatedMusic_ && notes_)
    notes_->sortWith([](int32_t order, const Note* a, const Note* b) { return gx::GxSort::byY(order, a, b); },
                     downscroll ? -1 : 1);
}

// Returns a strum to rest once its animation has played out, and recentres it, which also takes
// off the glow shift.
void NoteLanes::settleCpuStrums() {
  if (!cpuStrums) return;
  cpuStrums->walkMembers([](gx::GxSprite& strum) {
    if (!strum.animation || !strum.animation->get_finished()) return;
    strum.animation->play("static");
    strum.centerOffsets();
  });
}

void NoteLanes::cpuStrumGlow(int32_t lane, bool pixelStage) {
  if (!cpuStrums) return;
  cpuStrums->walkMembers([&](gx::GxSprite& strum) {
    if (strum.ID == lane) strum.animation->play("confirm", true);
    // Recentred on each call so the shift below does not pile up. It applies to every strum still
    // showing "confirm", not just the one lit now.
    strum.centerOffsets();
    if (animationIs(strum, "confirm") && !pixelStage) {
      strum.offset->x += STRUM_GLOW_SHIFT;
      strum.offset->y += STRUM_GLOW_SHIFT;
    }
  });
}

// Changes the animation only; the glow's offset is applied when pressPlayerStrums next runs.
void NoteLanes::confirmPlayerStrum(int32_t lane) {
  if (!playerStrums) return;
  playerStrums->walkMembers([&](gx::GxSprite& strum) {
    if (strum.ID == lane && strum.animation) strum.animation->play("confirm", true);
  });
}

void NoteLanes::pressPlayerStrums(const std::array<bool, 4>& pressed, const std::array<bool, 4>& held) {
  if (!playerStrums) return;
  playerStrums->walkMembers([&](gx::GxSprite& strum) {
    // A strum whose ID is no lane counts as neither pressed nor held, which keeps the array reads
    // in range and leaves it static.
    const bool lane = strum.ID >= 0 && strum.ID < LANE_COUNT;
    notecb::strumPressAnim(strum, lane && pressed[size_t(strum.ID)], lane && held[size_t(strum.ID)]);
  });
}

// The first flag covers the first four members of strumLineNotes, the second the player's group. A
// missing group or strum is passed over.
void NoteLanes::showStrumRows(bool first, bool second) {
  for (int32_t i = 0; i < LANE_COUNT; ++i) {
    if (gx::GxSprite* s = strumLineNotes ? strumLineNotes->memberAt(i) : nullptr) s->set_visible(first);
    if (gx::GxSprite* s = playerStrums && i < playerStrums->length ? playerStrums->memberAt(i) : nullptr)
      s->set_visible(second);
  }
}

}  // namespace game
