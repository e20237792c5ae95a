// The player's input: the stage's key events and the key pass. Walks over
// the live notes go by index, as the note pass does: a hit or a duplicate
// takes its note out.
#include "game/play/PlayerInput.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/render/GxAnimation.h"
#include "game/data/Analysis.h"
#include "game/data/Conductor.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/Boyfriend.h"
#include "game/play/HitJudge.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Sort.h"

namespace game {

namespace {

constexpr int32_t INPUT_LANES = 4;
// In lane order, since laneOf uses the index as the lane: 0 left, 1 down, 2 up, 3 right.
const char* const BINDS[] = {"leftBind", "downBind", "upBind", "rightBind"};

bool startsWith(const std::optional<std::string>& s, std::string_view prefix) {
  return s && s->compare(0, prefix.size(), prefix) == 0 && s->size() >= prefix.size();
}

bool endsWith(const std::optional<std::string>& s, std::string_view suffix) {
  // The size test must come first: with a shorter string the unsigned subtraction would wrap and
  // compare would throw.
  return s && s->size() >= suffix.size() && s->compare(s->size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Null when the sprite has no animations or none is current. The result points at the animation's
// own name, not at a copy.
const std::optional<std::string>* inputAnimationName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a ? &a->name : nullptr;
}

// Guards each use of a note's lane as an index into the four-lane arrays.
bool validInputLane(int32_t lane) { return lane >= 0 && lane < INPUT_LANES; }

bool anyOf(const std::array<bool, 4>& flags) { return flags[0] || flags[1] || flags[2] || flags[3]; }

// The play's hit window in ms, as the gamepad judges.
double inputSafeZoneMs() { return std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000); }

}  // namespace

std::vector<bool> PlayerInput::noteBools{false, false, false, false};
int32_t PlayerInput::repPresses = 0;
int32_t PlayerInput::repReleases = 0;

void PlayerInput::resetStatics() {
  noteBools = std::vector<bool>{false, false, false, false};
  repPresses = 0;
  repReleases = 0;
}

PlayerInput::PlayerInput(const SongClock& clock, NoteLanes& lanes, HitJudge& judge, ScoreKeeper& score, PlayHud& hud,
                         const ReplayPlayback& playback, ScriptSlot script)
    : clock_(clock), lanes_(lanes), judge_(judge), score_(score), hud_(hud), playback_(playback), script_(script) {}
PlayerInput::~PlayerInput() = default;

void PlayerInput::construct() { keys_ = {false, false, false, false}; }

void PlayerInput::listen(rt::Ref<rt::Function> keyDown, rt::Ref<rt::Function> keyUp) {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  if (!stage) return;
  // The same function objects are kept because stopListening must hand them back to the stage to
  // remove them.
  keyDownListener_ = std::move(keyDown);
  keyUpListener_ = std::move(keyUp);
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
  stage->addEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
}

void PlayerInput::stopListening() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  if (stage && keyDownListener_) {
    stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
    stage->removeEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
  }
  keyDownListener_ = nullptr;
  keyUpListener_ = nullptr;
}

// Gives the lane of a key, or -1 for a key that plays none. With rightBind set to the left arrow,
// code 37 starts as lane 0 and ends as lane 3. If two binds share a key, the higher lane wins.
int32_t PlayerInput::laneOf(const platform::KeyboardEvent& event) const {
  const char* name = gx::GxKey::nameOf(event.keyCode);
  int32_t lane = -1;
  switch (event.keyCode) {
    case 37: lane = 0; break;
    case 40: lane = 1; break;
    case 38: lane = 2; break;
    case 39: lane = 3; break;
    default: break;
  }
  if (!name) return lane;
  // The binds come after the arrows: a bind naming an arrow key moves it. A
  // lane saved without a usable name plays on its default key (the controls'
  // reload has said so once already).
  for (int32_t i = 0; i < INPUT_LANES; ++i)
    if (KeyBinds::savedCode(BINDS[i], false) == event.keyCode) lane = i;
  return lane;
}

void PlayerInput::onKeyDown(const platform::KeyboardEvent& event) {
  // Bot play and replays make their hits in their own passes, so live keys must not add any.
  // onKeyUp has no such test, so a key let go during a pause still frees its lane.
  if (PlayStateChangeables::botPlay || songSetup().loadRep || clock_.paused()) return;
  const int32_t lane = laneOf(event);
  if (lane < 0) return;
  if (keys_.size() < size_t(INPUT_LANES)) keys_.resize(size_t(INPUT_LANES), false);
  // A key held down may send repeated down events. The lane stays taken until onKeyUp, so one
  // press hits at most one note.
  if (keys_[size_t(lane)]) return;
  keys_[size_t(lane)] = true;
  if (!lanes_.notes()) return;
  // The press is judged where the song was at its moment, which lies
  // between two updates; an event made by code has none and takes the
  // notes as the last update left them.
  const double at = clock_.positionAt(event.timeMs());
  rt::Ref<Note> first = std::isnan(event.timeMs()) ? lanes_.hittable(lane) : lanes_.hittableAt(lane, at);
  // A press that finds no note is not judged as a miss on this path; misses for empty presses come
  // from gamepadPresses.
  if (first) judge_.hit(*first, at);
}

void PlayerInput::onKeyUp(const platform::KeyboardEvent& event) {
  const int32_t lane = laneOf(event);
  if (lane < 0) return;
  if (keys_.size() < size_t(INPUT_LANES)) keys_.resize(size_t(INPUT_LANES), false);
  keys_[size_t(lane)] = false;
}

void PlayerInput::readControls() {
  Controls* c = PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr;
  // Without controls the lanes are cleared, so the last pass's keys do not stay held.
  if (!c) {
    held_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
    return;
  }
  held_ = {c->get_LEFT(), c->get_DOWN(), c->get_UP(), c->get_RIGHT()};
  pressed_ = {c->get_LEFT_P(), c->get_DOWN_P(), c->get_UP_P(), c->get_RIGHT_P()};
  released_ = {c->get_LEFT_R(), c->get_DOWN_R(), c->get_UP_R(), c->get_RIGHT_R()};
}

// The steps depend on their order: controls are read first, the script hears the presses, bot play
// then blanks them, and hits come before the idle check and the strums' animation.
void PlayerInput::pass(double position) {
  readControls();
  // Comes before bot play clears the lanes, so the script hears the player's presses in bot play
  // too.
  if (script_.holds())
    for (int32_t i = 0; i < INPUT_LANES; ++i)
      if (pressed_[size_t(i)]) script_->keyPressed(i);
  if (PlayStateChangeables::botPlay) {
    held_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
  }
  // Keyboard presses have already been judged in onKeyDown. A key pressed in this update therefore
  // turns the gamepad pass off, or the same press could be judged twice.
  const bool keyboardPressed = gx::GxG::keys && gx::GxG::keys->checkStatus(gx::GxKey::ANY, gx::GxInputStatus::JUST_PRESSED);
  const bool gamepad = KeyBinds::gamepad && !keyboardPressed;
  // Only the gamepad pass reads (and keeps) the presses' records.
  for (int32_t i = 0; i < INPUT_LANES; ++i)
    pressAna_[size_t(i)] = gamepad && pressed_[size_t(i)]
                               ? rt::New<Ana>(position, nullptr, false, ratingName(Rating::Miss), i)
                               : nullptr;

  if (anyOf(held_) && lanes_.generated() && lanes_.notes())
    lanes_.each([&](Note& n) {
      // Held pieces are played here for keyboard and gamepad alike. The lane is checked before it
      // indexes held_.
      if (n.isSustainNote() && n.canBeHit() && n.mustPress() && validInputLane(n.noteData()) && held_[size_t(n.noteData())])
        judge_.hit(n, position);
    });

  if (gamepad) gamepadPresses(position);
  botPlayPass(position);
  backToIdle();
  lanes_.pressPlayerStrums(pressed_, held_);
  for (rt::Ref<Ana>& a : pressAna_) a = nullptr;
}

// Gathers the hittable candidates, drops duplicates, judges empty presses, then hits the
// candidates in time order. In bot play pressed_ is blank and there are no records, so nothing
// happens.
void PlayerInput::gamepadPresses(double position) {
  NoteLanes& lanes = lanes_;
  if (anyOf(pressed_) && lanes.generated() && lanes.notes()) {
    // The singer's hold time starts again with the press, which delays the return to idle.
    if (PlayStage::boyfriend) PlayStage::boyfriend->setHoldTimer(0);
    pressCandidates_.clear();
    lanes.each([&](Note& n) { pressCandidates_.visit(n); });
    for (const rt::Ref<Note>& dup : pressCandidates_.duplicates()) lanes.discard(*dup);
    // The candidates are copied out because a hit may take its note from the lanes; the references
    // keep the notes alive through the loop.
    scratchNotes_.assign(pressCandidates_.candidates().begin(), pressCandidates_.candidates().end());
    pressCandidates_.clear();
    // Earliest note first; the stable sort leaves notes of equal time in the order they were
    // gathered.
    rt::stableSort(scratchNotes_, [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) {
      return notecb::compareByTime(a.get(), b.get());
    });
    const bool ghost = savedFlag("ghost");
    std::array<bool, 4> candidateLane{};
    for (const rt::Ref<Note>& n : scratchNotes_)
      if (validInputLane(n->noteData())) candidateLane[size_t(n->noteData())] = true;
    // Without ghost tapping, a press in a lane with no candidate is a miss. With lanes 0 and 2
    // pressed and a candidate in lane 2, lane 0 misses.
    if (!ghost)
      for (int32_t i = 0; i < INPUT_LANES; ++i)
        if (pressed_[size_t(i)] && !candidateLane[size_t(i)]) judge_.miss(i, nullptr, position);
    for (size_t k = 0; k < scratchNotes_.size(); ++k) {
      rt::Ref<Note> n = scratchNotes_[k];
      if (!validInputLane(n->noteData()) || !pressed_[size_t(n->noteData())]) continue;
      hud_.whitenScoreLine();
      if (const rt::Ref<Ana>& ana = pressAna_[size_t(n->noteData())]) {
        // The offset is positive for a late press: a note at 1000 ms pressed at 1040 gives 40.
        // With 10 safe frames the window is floor(10 / 60 * 1000) = 166 ms.
        ana->markHit(ratingName(Ratings::rate(position - n->strumTime(), inputSafeZoneMs())),
                     rt::newArray({rt::Value(n->strumTime()), rt::Value(n->noteData()), rt::Value(n->sustainLength())}));
      }
      judge_.hit(*n, position);
    }
    scratchNotes_.clear();
  }
  // Outside the block above, so presses made before any notes exist are kept too. A replay keeps
  // none, as its presses are not a new run's.
  if (!songSetup().loadRep)
    for (const rt::Ref<Ana>& a : pressAna_)
      if (a) score_.keepPress(a);
}

void PlayerInput::playRecordedHits(double position) {
  if (!lanes_.notes()) return;
  // No hit lies further than a window and a half from its note.
  const double reach = Conductor::safeZoneOffset * 2;
  lanes_.each([&](Note& n) {
    // The time test spares a lookup for notes too far ahead. With a safe zone of 166 ms the reach
    // is 332, so at 10000 ms notes after 10332 are passed over.
    if (!n.mustPress() || n.wasGoodHit() || n.strumTime() > position + reach) return;
    const std::optional<double> at = playback_.hitAt(n.strumTime(), n.noteData());
    // A note the run missed has no time and is left alone. One at 1000 ms that was hit at 960
    // waits until the position reaches 960.
    if (!at || *at > position) return;
    // Read before the hit, which may take the note out of the lanes.
    const double sustain = n.sustainLength();
    judge_.hit(n, *at);
    if (PlayStage::boyfriend) PlayStage::boyfriend->setHoldTimer(sustain);
  });
}

void PlayerInput::botPlayPass(double position) {
  if (!lanes_.notes() || !PlayStateChangeables::botPlay) return;
  // Read once for the whole walk; botPlayWants compares each note with this line.
  const double line = lanes_.strumLineY();
  lanes_.each([&](Note& n) {
    if (notecb::botPlayWants(n, line)) notecb::botPlayHit(judge_, playback_, n, position);
  });
}

void PlayerInput::backToIdle() {
  Boyfriend* bf = PlayStage::boyfriend.get();
  if (!bf) return;
  // The timer counts seconds and stepCrochet milliseconds: a step of 150 ms gives a limit of 150 *
  // 4 * 0.001 = 0.6 s.
  if (!(bf->holdTimer() > Conductor::stepCrochet * 4 * 0.001)) return;
  if (anyOf(held_) && !PlayStateChangeables::botPlay) return;
  const std::optional<std::string>* name = inputAnimationName(*bf);
  // Ends a sung pose only: "singLEFT" goes back to idle, while "singLEFTmiss" and poses that are
  // not singing play on.
  if (name && startsWith(*name, "sing") && !endsWith(*name, "miss")) bf->playAnim("idle");
}

}  // namespace game
