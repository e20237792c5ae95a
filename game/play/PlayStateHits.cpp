// Key input and note hits: the stage's key events, the key pass, misses and
// hits, the accuracy, and the look-ups in a replay being played back.
#include <cmath>
#include <string_view>

#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/KeyBinds.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Ratings.h"
#include "game/data/ReplayView.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "game/play/ByName.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "runtime/Sort.h"

namespace game {

namespace {

constexpr int32_t LANES = 4;
constexpr gx::GxColor WHITE = int32_t(0xFFFFFFFF);
const char* const SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const MISS[] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};
const char* const DIRECTION[] = {"left", "down", "up", "right"};
const char* const BINDS[] = {"leftBind", "downBind", "upBind", "rightBind"};

bool finiteNumber(const rt::Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

bool startsWith(const std::optional<std::string>& s, std::string_view prefix) {
  return s && s->compare(0, prefix.size(), prefix) == 0 && s->size() >= prefix.size();
}

bool endsWith(const std::optional<std::string>& s, std::string_view suffix) {
  return s && s->size() >= suffix.size() && s->compare(s->size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::optional<std::string>* currentName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a ? &a->name : nullptr;
}

bool validLane(int32_t lane) { return lane >= 0 && lane < LANES; }

bool anyOf(const std::array<bool, 4>& flags) { return flags[0] || flags[1] || flags[2] || flags[3]; }

// The play's hit window in ms, as the gamepad and the check routine judge.
double safeZoneMs() { return std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000); }

// Each live note of the group once, by index: a note spliced out by its own
// visit leaves the next one at the same index.
template <class F>
void eachLiveNote(gx::GxTypedGroup<Note>& notes, F&& visit) {
  for (int32_t i = 0; notes.members && i < notes.length && size_t(i) < notes.members->size();) {
    rt::Ref<gx::GxBasic> member = (*notes.members)[size_t(i)];
    if (auto* note = dynamic_cast<Note*>(member.get()); note && note->exists && note->alive) visit(*note);
    if (!notes.members || size_t(i) >= notes.members->size() || (*notes.members)[size_t(i)] == member) ++i;
  }
}

}  // namespace

std::string PlayState::getKey(int32_t charCode) {
  for (const gx::GxKey::Entry& e : gx::GxKey::entries())
    if (e.code == charCode) return e.name;
  return "";
}

int32_t PlayState::laneOf(const platform::KeyboardEvent& evt) const {
  const char* name = gx::GxKey::nameOf(evt.keyCode);
  int32_t lane = -1;
  switch (evt.keyCode) {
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
  for (int32_t i = 0; i < LANES; ++i)
    if (KeyBinds::savedCode(BINDS[i], false) == evt.keyCode) lane = i;
  return lane;
}

void PlayState::handleInput(rt::Ref<platform::KeyboardEvent> evt) {
  if (!evt || PlayStateChangeables::botPlay || loadRep || paused) return;
  const int32_t lane = laneOf(*evt);
  if (lane < 0) return;
  if (keys.size() < size_t(LANES)) keys.resize(size_t(LANES), false);
  if (keys[size_t(lane)]) return;
  keys[size_t(lane)] = true;
  if (!notes) return;
  scratchNotes_.clear();
  eachLiveNote(*notes, [&](Note& n) {
    if (n.canBeHit && n.mustPress && !n.tooLate && !n.wasGoodHit && n.noteData == lane) scratchNotes_.emplace_back(&n);
  });
  rt::stableSort(scratchNotes_,
                 [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) { return notecb::compareByTime(a.get(), b.get()); });
  if (!scratchNotes_.empty()) {
    rt::Ref<Note> first = scratchNotes_.front();
    scratchNotes_.clear();
    goodNoteHit(first);
  }
}

void PlayState::releaseInput(rt::Ref<platform::KeyboardEvent> evt) {
  if (!evt) return;
  const int32_t lane = laneOf(*evt);
  if (lane < 0) return;
  if (keys.size() < size_t(LANES)) keys.resize(size_t(LANES), false);
  keys[size_t(lane)] = false;
}

void PlayState::readControls() {
  Controls* c = PlayerSettings::player1 ? PlayerSettings::player1->controls.get() : nullptr;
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

void PlayState::keyShit() {
  readControls();
  if (luaModchart)
    for (int32_t i = 0; i < LANES; ++i)
      if (pressed_[size_t(i)])
        callByName(luaModchart, "executeState",
                   {rt::Value("keyPressed"), rt::Value(rt::newArray({rt::Value(DIRECTION[i])}))});
  if (PlayStateChangeables::botPlay) {
    held_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
  }
  const bool keyboardPressed = gx::GxG::keys && gx::GxG::keys->checkStatus(gx::GxKey::ANY, gx::GxInputStatus::JUST_PRESSED);
  const bool gamepad = KeyBinds::gamepad && !keyboardPressed;
  // Only the gamepad pass reads (and keeps) the presses' records.
  for (int32_t i = 0; i < LANES; ++i)
    pressAna_[size_t(i)] = gamepad && pressed_[size_t(i)]
                               ? rt::New<Ana>(Conductor::songPosition, nullptr, false, "miss", i)
                               : nullptr;

  if (anyOf(held_) && generatedMusic && notes)
    eachLiveNote(*notes, [&](Note& n) {
      if (n.isSustainNote && n.canBeHit && n.mustPress && validLane(n.noteData) && held_[size_t(n.noteData)])
        goodNoteHit(rt::Ref<Note>(&n));
    });

  if (gamepad) gamepadPresses();
  botPlayPass();
  backToIdle();
  animatePlayerStrums();
  for (rt::Ref<Ana>& a : pressAna_) a = nullptr;
}

void PlayState::gamepadPresses() {
  if (anyOf(pressed_) && generatedMusic && notes) {
    if (boyfriend) boyfriend->holdTimer = 0;
    pressCandidates_.clear();
    eachLiveNote(*notes, [&](Note& n) { pressCandidates_.visit(n); });
    for (const rt::Ref<Note>& dup : pressCandidates_.duplicates()) {
      dup->kill();
      notes->remove(dup, true);
      dup->destroy();
    }
    scratchNotes_.assign(pressCandidates_.candidates().begin(), pressCandidates_.candidates().end());
    pressCandidates_.clear();
    rt::stableSort(scratchNotes_, [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) {
      return notecb::compareByTime(a.get(), b.get());
    });
    const bool ghost = savedFlag("ghost");
    std::array<bool, 4> candidateLane{};
    for (const rt::Ref<Note>& n : scratchNotes_)
      if (validLane(n->noteData)) candidateLane[size_t(n->noteData)] = true;
    if (!ghost)
      for (int32_t i = 0; i < LANES; ++i)
        if (pressed_[size_t(i)] && !candidateLane[size_t(i)]) noteMiss(i, nullptr);
    for (size_t k = 0; k < scratchNotes_.size(); ++k) {
      rt::Ref<Note> n = scratchNotes_[k];
      if (!validLane(n->noteData) || !pressed_[size_t(n->noteData)]) continue;
      if (scoreTxt) scoreTxt->set_color(WHITE);
      if (const rt::Ref<Ana>& ana = pressAna_[size_t(n->noteData)]) {
        ana->hit = true;
        ana->hitJudge = Ratings::CalculateRating(Conductor::songPosition - n->strumTime, safeZoneMs());
        ana->nearestNote = rt::newArray({rt::Value(n->strumTime), rt::Value(n->noteData), rt::Value(n->sustainLength)});
      }
      goodNoteHit(n);
    }
    scratchNotes_.clear();
  }
  if (!loadRep && replayAna)
    for (const rt::Ref<Ana>& a : pressAna_)
      if (a) replayAna->anaArray.push_back(a);
}

void PlayState::botPlayPass() {
  if (!notes || !PlayStateChangeables::botPlay) return;
  const double line = strumLine ? strumLine->y : 0;
  eachLiveNote(*notes, [&](Note& n) {
    if (notecb::botPlayWants(n, line)) notecb::botPlayHit(*this, n);
  });
}

void PlayState::backToIdle() {
  if (!boyfriend) return;
  if (!(boyfriend->holdTimer > Conductor::stepCrochet * 4 * 0.001)) return;
  if (anyOf(held_) && !PlayStateChangeables::botPlay) return;
  const std::optional<std::string>* name = currentName(*boyfriend);
  if (name && startsWith(*name, "sing") && !endsWith(*name, "miss")) boyfriend->playAnim("idle");
}

void PlayState::animatePlayerStrums() {
  if (!playerStrums) return;
  playerStrums->walkMembers([&](gx::GxSprite& strum) {
    const bool lane = validLane(strum.ID);
    notecb::strumPressAnim(strum, lane && pressed_[size_t(strum.ID)], lane && held_[size_t(strum.ID)]);
  });
}

const rt::Array* PlayState::playbackEntry(double time, int32_t* index, int32_t lane) const {
  if (index) *index = -1;
  const rt::Record* record = rep ? rep->replay.get() : nullptr;
  const rt::Array* list = record ? record->get("songNotes").as<rt::Array>() : nullptr;
  if (!list) return nullptr;
  int32_t found = -1;
  for (int32_t i = 0; i < list->length(); ++i) {
    const rt::Array* entry = list->get(i).as<rt::Array>();
    if (!entry || !entry->get(0).isNumber() || entry->get(0).asNumber() != time) continue;
    const bool sameLane = entry->length() > 2 && entry->get(2).isNumber() && entry->get(2).asNumber() == lane;
    if (found < 0) found = i;
    if (lane < 0 || sameLane) {
      found = i;
      break;
    }
  }
  if (found < 0) return nullptr;
  const rt::Array* entry = list->get(found).as<rt::Array>();
  // An entry the game could not have written counts as a miss.
  if (entry->length() < 3) return nullptr;
  for (int32_t k = 0; k < entry->length(); ++k)
    if (!finiteNumber(entry->get(k))) return nullptr;
  if (index) *index = found;
  return entry;
}

double PlayState::hitOffset(const Note& note) const {
  if (!loadRep) return Conductor::songPosition - note.strumTime;
  const rt::Array* entry = playbackEntry(note.strumTime, nullptr, note.noteData);
  return entry && entry->length() > 3 ? entry->get(3).asNumber() : 0;
}

rt::Value PlayState::findByTime(double time) {
  const rt::Array* entry = playbackEntry(time, nullptr);
  return entry ? rt::Value(rt::Ref<rt::Array>(const_cast<rt::Array*>(entry))) : rt::Value();
}

int32_t PlayState::findByTimeIndex(double time) {
  int32_t index = -1;
  playbackEntry(time, &index);
  return index;
}

void PlayState::noteMiss(int32_t direction, rt::Ref<Note> daNote) {
  if (boyfriend && boyfriend->stunned) return;
  health -= 0.04;
  if (combo > 5 && gf && gf->animation && gf->animation->getByName("sad")) gf->playAnim("sad");
  combo = 0;
  misses += 1;
  if (!loadRep && saveNotes) {
    const int32_t frames =
        ReplayView(rep ? rep->replay : nullptr).safeFrames().value_or(PlayStateChangeables::safeFrames);
    saveNotes->push(rt::Value(replayEntry(rt::Value(daNote ? daNote->strumTime : Conductor::songPosition),
                                          rt::Value(0), rt::Value(direction),
                                          rt::Value(std::floor(frames / 60.0 * 1000)))));
    saveJudge.push_back("miss");
  }
  const rt::Value mode = savedSetting("accuracyMod");
  if (mode.isNumber() && mode.asNumber() == 1) totalNotesHit -= 1;
  songScore -= 10;
  if (gx::GxG::sound && gx::GxG::random) {
    const std::string sound = Paths::soundRandom("missnote", 1, 3);
    gx::GxG::sound->play(rt::Value(sound), gx::GxG::random->float_(0.1, 0.2));
  }
  if (boyfriend && validLane(direction)) boyfriend->playAnim(MISS[direction], true);
  if (luaModchart)
    callByName(luaModchart, "executeState",
               {rt::Value("playerOneMiss"),
                rt::Value(rt::newArray({rt::Value(direction), rt::Value(Conductor::songPosition)}))});
  updateAccuracy();
}

rt::Ref<rt::Array> PlayState::replayEntry(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset) {
  rt::Ref<rt::Array> entry;
  if (spareEntries_.empty()) {
    entry = rt::New<rt::Array>();
  } else {
    entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
  }
  entry->items.clear();
  for (rt::Value* v : {&time, &length, &lane, &offset}) entry->items.push_back(std::move(*v));
  return entry;
}

void PlayState::updateAccuracy() {
  totalPlayed += 1;
  accuracy = std::max(0.0, totalNotesHit / totalPlayed * 100);
  accuracyDefault = std::max(0.0, totalNotesHitDefault / totalPlayed * 100);
}

int32_t PlayState::getKeyPresses(rt::Ref<Note>) {
  int32_t count = 0;
  if (notes)
    notes->walkMembers([&](Note& n) {
      if (n.exists && n.alive && n.canBeHit && n.mustPress && !n.tooLate) ++count;
    });
  return count == 1 ? 2 : count;
}

void PlayState::noteCheck(std::vector<bool> controlArray, rt::Ref<Note> note) {
  if (!note) return;
  note->rating = Ratings::CalculateRating(Conductor::songPosition - note->strumTime, safeZoneMs());
  const int32_t lane = note->noteData;
  if (validLane(lane) && size_t(lane) < controlArray.size() && controlArray[size_t(lane)]) goodNoteHit(note);
}

void PlayState::goodNoteHit(rt::Ref<Note> note, bool) {
  if (!note) return;
  const double time = note->strumTime;
  const double offset = hitOffset(*note);
  if (loadRep) {
    int32_t index = -1;
    playbackEntry(time, &index, note->noteData);
    const rt::Record* record = rep ? rep->replay.get() : nullptr;
    const rt::Array* judgements = record ? record->get("songJudgements").as<rt::Array>() : nullptr;
    const rt::Value judged = judgements && index >= 0 ? judgements->get(index) : rt::Value();
    // A missing judgement is a miss: the pass misses the note.
    note->rating = judged.isString() ? judged.asString() : std::string("miss");
  } else {
    note->rating = Ratings::CalculateRating(offset);
  }
  if (note->rating == "miss") return;
  if (!note->isSustainNote) notesHitArray.push_back(wallClockMs());
  if (note->wasGoodHit) return;
  const int32_t lane = note->noteData;
  if (!note->isSustainNote) {
    popUpScore(note);
    combo += 1;
  } else {
    totalNotesHit += 1;
  }
  if (boyfriend && validLane(lane)) boyfriend->playAnim(SING[lane], true);
  if (luaModchart)
    callByName(luaModchart, "executeState",
               {rt::Value("playerOneSing"),
                rt::Value(rt::newArray({rt::Value(lane), rt::Value(Conductor::songPosition)}))});
  if (!loadRep && note->mustPress && saveNotes) {
    saveNotes->push(rt::Value(replayEntry(rt::Value(time), rt::Value(note->isSustainNote ? -1 : note->sustainLength),
                                          rt::Value(lane), rt::Value(offset))));
    saveJudge.push_back(note->rating);
  }
  if (playerStrums)
    playerStrums->walkMembers([&](gx::GxSprite& strum) {
      if (strum.ID == lane && strum.animation) strum.animation->play("confirm", true);
    });
  note->wasGoodHit = true;
  if (vocals) vocals->set_volume(1);
  note->kill();
  if (notes) notes->remove(note, true);
  note->destroy();
  updateAccuracy();
}

}  // namespace game
