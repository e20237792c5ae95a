// The note pass: once per update, every live note is shown or hidden by
// lateness, placed against its strum and the song clock, clipped at the
// strum line when it is a held piece being played, sung by the opponent
// when due, kept on its strum, and missed when too late.
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxAnimation.h"
#include "engine/sound/GxSound.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/ByName.h"
#include "game/play/PlayState.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

// At scroll speed 1 a note covers 0.45 pixels per millisecond of song time, so one due in 1000 ms
// at speed 2 sits 900 pixels from its strum.
constexpr double PIXELS_PER_MS = 0.45;
constexpr double SUSTAIN_SHIFT = 17;
constexpr double MISS_HEALTH = 0.075;
constexpr double MARLO_DRAIN = 0.015;
constexpr double SPLASH_SECONDS = 0.5;
constexpr double STRUM_GLOW_SHIFT = -13;
const char* const SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A missing name matches nothing. The size test comes first because size() - n is unsigned and
// would wrap around for a name shorter than the suffix.
bool endsWith(const std::optional<std::string>& s, const char* suffix) {
  if (!s) return false;
  const size_t n = std::char_traits<char>::length(suffix);
  return s->size() >= n && s->compare(s->size() - n, n, suffix) == 0;
}

// The current animation's name, read in place.
const std::optional<std::string>* currentName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  // The pointer leads into the animation object and outlives the local reference, so use it at
  // once, while the sprite still holds that animation.
  return a ? &a->name : nullptr;
}

bool currentEndsWith(const gx::GxSprite& sprite, const char* suffix) {
  const std::optional<std::string>* n = currentName(sprite);
  return n && endsWith(*n, suffix);
}

bool currentIs(const gx::GxSprite& sprite, const char* name) {
  const std::optional<std::string>* n = currentName(sprite);
  return n && *n && **n == name;
}

bool songFlag(const rt::Ref<rt::Record>& song, std::string_view key) {
  return song && song->get(key).asBool();
}

}  // namespace

double PlayState::noteScrollSpeed() {
  // A setting of exactly 1 means "the chart's own speed".
  double speed = PlayStateChangeables::scrollSpeed;
  // Without a song the speed is 0, which puts every distance in placeNote at 0.
  if (speed == 1) speed = SONG ? SONG->get("speed").asNumber() : 0;
  return gx::GxMath::roundDecimal(speed, 2);
}

// The speed is worked out once per pass, so all notes of one pass are placed with the same value.
void PlayState::notePass() {
  if (!notes) return;
  noteSpeed = noteScrollSpeed();
  // By index: a visit that splices its note out leaves the next note at the
  // same index, so every note alive at the start is visited once.
  for (int32_t i = 0; notes->members && i < notes->length && size_t(i) < notes->members->size();) {
    // This reference keeps the note alive while updateNote takes it out of the group and perhaps
    // destroys it.
    rt::Ref<gx::GxBasic> member = (*notes->members)[size_t(i)];
    if (auto* note = dynamic_cast<Note*>(member.get()); note && note->exists && note->alive) updateNote(*note);
    // Advance only if the slot still holds the same member. If the note at index 3 was spliced
    // out, the old index 4 now sits at 3 and is visited next.
    if (!notes->members || size_t(i) >= notes->members->size() || (*notes->members)[size_t(i)] == member) ++i;
  }
}

// The order matters: placement comes first, a sung opponent note ends its visit early, and the
// miss comes last because it removes the note.
void PlayState::updateNote(Note& note) {
  const bool late = note.tooLate;
  note.set_active(!late);
  note.set_visible(!late);
  if (!note.modifiedByLua) placeNote(note);
  // opponentHit destroys the note, so nothing below may touch it afterwards.
  if (!note.mustPress && note.wasGoodHit) {
    opponentHit(note);
    return;
  }
  followStrum(note);
  // followStrum has just rewritten x for the notes it handles, so for those the shift counts from
  // the strum and does not add up over passes.
  if (note.isSustainNote) note.set_x(note.x + note.width / 2 + SUSTAIN_SHIFT);
  if (note.mustPress && note.tooLate) missNote(note);
}

void PlayState::placeNote(Note& note) {
  const int32_t lane = std::abs(note.noteData);
  gx::GxSprite* strum = note.mustPress ? (playerStrums ? playerStrums->memberAt(lane) : nullptr)
                                       : (strumLineNotes ? strumLineNotes->memberAt(lane) : nullptr);
  if (!strum) return;
  // Negative before the note is due. With the song at 1000, a strum time of 1500 and speed 2 it is
  // -450, which puts the note 450 pixels below the strum, or 450 above it with downscroll.
  const double distance = PIXELS_PER_MS * (Conductor::songPosition - note.strumTime) * noteSpeed;
  const bool down = PlayStateChangeables::useDownscroll;
  double y = down ? strum->y + distance : strum->y - distance;
  if (note.isSustainNote) {
    if (!down) y -= note.height / 2;
    else if (currentEndsWith(note, "end")) y += note.get_prevNote()->height;
    else y += note.height / 2;
  }
  note.set_y(y);
  // Clipping must follow set_y, since both the test and the cut read the note's new y.
  if (note.isSustainNote && clipQualifies(note)) clipSustain(note);
}

// Decides whether a held piece is cut at the strum line: bot play cuts every piece, otherwise it
// must count as played and have reached the line.
bool PlayState::clipQualifies(Note& note) {
  if (PlayStateChangeables::botPlay) return true;
  rt::Ref<Note> prev = note.get_prevNote();
  // The previous note matters only for a player's piece not yet hit: it counts as played if the
  // one before it was hit and it cannot be hit itself yet.
  const bool played = !note.mustPress || note.wasGoodHit || (prev->wasGoodHit && !note.canBeHit);
  if (!played || !strumLine) return false;
  const double line = strumLine->y + Note::swagWidth / 2;
  const double shift = note.offset->y * note.scale->y;
  // With downscroll the lower edge has to reach the middle of the strum line, otherwise the upper
  // edge.
  if (PlayStateChangeables::useDownscroll) return note.y - shift + note.height >= line;
  return line >= note.y + shift;
}

// Clip rectangles are in unscaled frame pixels, so screen distances are divided by the note's
// scale.
void PlayState::clipSustain(Note& note) {
  gx::GxSprite* strum = strumLineNotes ? strumLineNotes->memberAt(std::abs(note.noteData)) : nullptr;
  if (!strum) return;
  const double cut = strum->y + Note::swagWidth / 2;
  // Each piece keeps one rectangle, rewritten and set again on every pass.
  rt::Ref<gx::GxRect> rect = note.clipRect ? note.clipRect : spareClipRect();
  if (PlayStateChangeables::useDownscroll) {
    rect->set(0, 0, note.frameWidth * 2, note.frameHeight * 2);
    // Keeps the end of the frame: with frame height 44, scale 0.5 and the cut 15 pixels below the
    // note's y, the height is 30 and y is 14.
    rect->height = (cut - note.y) / note.scale->y;
    rect->y = note.frameHeight - rect->height;
  } else {
    rect->set(0, 0, note.width / note.scale->x, note.height / note.scale->y);
    // Hides the part above the cut: a piece 60 high at scale 0.5, with the cut 20 pixels below its
    // top, starts at 40 and keeps 80 of its 120 frame pixels.
    rect->y = (cut - note.y) / note.scale->y;
    rect->height -= rect->y;
  }
  note.set_clipRect(rect);
}

// A reused rectangle may still hold old numbers, so the caller has to set all of its fields.
rt::Ref<gx::GxRect> PlayState::spareClipRect() {
  if (spareClipRects_.empty()) return rt::New<gx::GxRect>();
  rt::Ref<gx::GxRect> rect = std::move(spareClipRects_.back());
  spareClipRects_.pop_back();
  return rect;
}

// Plays out one opponent note and then removes it; the note is unusable after the call.
void PlayState::opponentHit(Note& note) {
  if (!SONG || SONG->get("song").asString() != "Tutorial") camZooming = true;
  const int32_t lane = std::abs(note.noteData);
  // SING has four entries, so a lane outside 0 to 3 plays no animation.
  if (dad && lane >= 0 && lane < 4) dad->playAnim(std::string(SING[lane]) + altSuffix(), true);
  if (dad && (dad->curCharacter == "marlo" || dad->curCharacter == "marloX")) marloHit();
  if (savedFlag("cpuStrums") && cpuStrums) cpuStrumGlow(lane);
  if (luaModchart)
    callByName(luaModchart, "executeState",
                   {rt::Value("playerTwoSing"),
                    rt::Value(rt::newArray({rt::Value(lane), rt::Value(Conductor::songPosition)}))});
  if (dad) dad->holdTimer = 0;
  if (songFlag(SONG, "needsVoices") && vocals) vocals->set_volume(1);
  note.set_active(false);
  note.kill();
  // Splicing moves the later notes down one slot, which notePass detects by comparing the slot.
  notes->remove(rt::Ref<Note>(&note), true);
  note.destroy();
}

std::string PlayState::altSuffix() const {
  if (!SONG) return "";
  auto* sections = SONG->get("notes").as<rt::Array>();
  // A section spans 16 steps, so step 35 reads section 2.
  auto* section = sections ? sections->get(int32_t(std::floor(curStep / 16.0))).as<rt::Record>() : nullptr;
  return section && section->get("altAnim").asBool() ? "-alt" : "";
}

void PlayState::marloHit() {
  if (gx::GxG::camera) gx::GxG::camera->shake(0.005, 0.2);
  // Only the split stages make the splash; the shake and drain need none.
  if (splst) splst->set_visible(true);
  // The check is made before the drain, so health of 0.01 still drops to -0.005.
  if (isDorizezoziduz && health > 0) health -= MARLO_DRAIN;
  // The callback is built on the first hit and shared by all the splash timers.
  if (!hideSplash) hideSplash = rt::fn([this](rt::Args) -> rt::Value {
    if (splst) splst->set_visible(false);
    return {};
  });
  // Each hit has its own timer; finished ones are started again.
  for (const rt::Ref<gx::GxTimer>& t : splashTimers) {
    // A timer still in the manager is counting down for an earlier hit and must not be restarted.
    if (t->_inManager) continue;
    t->start(SPLASH_SECONDS, hideSplash);
    return;
  }
  splashTimers.push_back(rt::New<gx::GxTimer>());
  splashTimers.back()->start(SPLASH_SECONDS, hideSplash);
}

void PlayState::cpuStrumGlow(int32_t lane) {
  const bool pixel = startsWith(curStage, "school");
  cpuStrums->walkMembers([&](gx::GxSprite& strum) {
    if (strum.ID == lane) strum.animation->play("confirm", true);
    // Recentring first clears the previous glow shift; otherwise a strum still in "confirm" would
    // drift further with each hit.
    strum.centerOffsets();
    if (currentIs(strum, "confirm") && !pixel) {
      strum.offset->x += STRUM_GLOW_SHIFT;
      strum.offset->y += STRUM_GLOW_SHIFT;
    }
  });
}

void PlayState::followStrum(Note& note) {
  if (note.modifiedByLua) return;
  const int32_t lane = std::abs(note.noteData);
  gx::GxSprite* strum = nullptr;
  if (note.mustPress) strum = playerStrums ? playerStrums->memberAt(lane) : nullptr;
  else if (!note.wasGoodHit) strum = strumLineNotes ? strumLineNotes->memberAt(lane) : nullptr;
  if (!strum) return;
  // This replaces the visibility updateNote chose by lateness; missNote hides a late player note
  // again afterwards.
  note.set_visible(strum->visible);
  note.set_x(strum->x);
  // Held pieces keep their own angle.
  if (!note.isSustainNote) note.set_angle(strum->angle);
  note.set_alpha(strum->alpha);
}

void PlayState::missNote(Note& note) {
  if (note.isSustainNote && note.wasGoodHit) {
    // A held piece that was played: nothing is counted.
  } else if (loadRep && note.isSustainNote && !findByTime(note.strumTime).isNull()) {
    totalNotesHit += 1;
  } else {
    health -= MISS_HEALTH;
    // The vocals stay silent until a later hit, such as one in popUpScore, sets the volume back to
    // 1.
    if (vocals) vocals->set_volume(0);
    if (theFunne) noteMiss(note.noteData, rt::Ref<Note>(&note));
  }
  note.set_visible(false);
  note.kill();
  notes->remove(rt::Ref<Note>(&note), true);
}

}  // namespace game
