// Keys, hits and misses: the stage's key events and the key pass (the
// player's input), the look-ups in a replay being played back, a player's
// hit and miss with their score, pop-ups and record, and what the note pass
// reports: the opponent's notes sung and the player's notes gone by.
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "game/play/Boyfriend.h"
#include "game/play/ByName.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "platform/display/InputEvents.h"
#include "runtime/Record.h"

namespace game {

namespace {

constexpr int32_t HIT_LANES = 4;
constexpr double LATE_MISS_HEALTH = 0.075;
const char* const HIT_SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const MISS[] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

bool finiteNumber(const rt::Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

bool validHitLane(int32_t lane) { return lane >= 0 && lane < HIT_LANES; }

// The play's hit window in ms, as the check routine judges.
double safeZoneMs() { return std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000); }



}  // namespace

std::string PlayState::getKey(int32_t charCode) {
  for (const gx::GxKey::Entry& e : gx::GxKey::entries())
    if (e.code == charCode) return e.name;
  return "";
}

void PlayState::handleInput(rt::Ref<platform::KeyboardEvent> evt) {
  if (evt) input_->onKeyDown(*evt);
}

void PlayState::releaseInput(rt::Ref<platform::KeyboardEvent> evt) {
  if (evt) input_->onKeyUp(*evt);
}

void PlayState::keyShit() { input_->pass(); }

void PlayState::notePass() {
  // A replay's hits come first, each once the song has reached its recorded
  // moment, so a long frame cannot carry a note past its window unhit.
  if (songSetup().loadRep) input_->playRecordedHits(Conductor::songPosition);
  lanes_->update(Conductor::songPosition);
}

const rt::Array* PlayState::playbackEntry(double time, int32_t* index, int32_t lane) const {
  if (index) *index = -1;
  const rt::Ref<Replay>& rep = songSetup().rep;
  const rt::Record* record = rep ? rep->replay().get() : nullptr;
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
  if (!songSetup().loadRep) return clock_->judgePosition() - note.strumTime();
  const rt::Array* entry = playbackEntry(note.strumTime(), nullptr, note.noteData());
  return entry && entry->length() > 3 ? entry->get(3).asNumber() : 0;
}

std::optional<double> PlayState::recordedHitAt(const Note& note) const {
  int32_t index = -1;
  const rt::Array* entry = playbackEntry(note.strumTime(), &index, note.noteData());
  if (!entry || entry->get(2).asNumber() != note.noteData()) return std::nullopt;
  const rt::Record* record = songSetup().rep ? songSetup().rep->replay().get() : nullptr;
  const rt::Array* judgements = record ? record->get("songJudgements").as<rt::Array>() : nullptr;
  const rt::Value judged = judgements ? judgements->get(index) : rt::Value();
  if (!judged.isString() || judged.asString() == "miss") return std::nullopt;
  return note.strumTime() + (entry->length() > 3 ? entry->get(3).asNumber() : 0);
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
  Boyfriend* boyfriend = PlayStage::boyfriend.get();
  Character* gf = PlayStage::gf.get();
  if (boyfriend && boyfriend->stunned()) return;
  if (score_->combo() > 5 && gf && gf->animation && gf->animation->getByName("sad")) gf->playAnim("sad");
  score_->miss(daNote ? daNote->strumTime() : Conductor::songPosition, direction);
  if (gx::GxG::sound && gx::GxG::random) {
    const std::string sound = Paths::soundRandom("missnote", 1, 3);
    gx::GxG::sound->play(rt::Value(sound), gx::GxG::random->float_(0.1, 0.2));
  }
  if (boyfriend && validHitLane(direction)) boyfriend->playAnim(MISS[direction], true);
  if (luaModchart)
    callByName(luaModchart, "executeState",
               {rt::Value("playerOneMiss"),
                rt::Value(rt::newArray({rt::Value(direction), rt::Value(Conductor::songPosition)}))});
  score_->updateAccuracy();
}

void PlayState::updateAccuracy() { score_->updateAccuracy(); }

int32_t PlayState::getKeyPresses(rt::Ref<Note>) {
  const int32_t count = lanes_->countHittable();
  return count == 1 ? 2 : count;
}

void PlayState::noteCheck(std::vector<bool> controlArray, rt::Ref<Note> note) {
  if (!note) return;
  note->setRating(Ratings::CalculateRating(Conductor::songPosition - note->strumTime(), safeZoneMs()));
  const int32_t lane = note->noteData();
  if (validHitLane(lane) && size_t(lane) < controlArray.size() && controlArray[size_t(lane)]) goodNoteHit(note);
}

void PlayState::goodNoteHit(rt::Ref<Note> note, bool) {
  if (!note) return;
  const SongSetup& setup = songSetup();
  const double time = note->strumTime();
  const double offset = hitOffset(*note);
  if (setup.loadRep) {
    int32_t index = -1;
    playbackEntry(time, &index, note->noteData());
    const rt::Record* record = setup.rep ? setup.rep->replay().get() : nullptr;
    const rt::Array* judgements = record ? record->get("songJudgements").as<rt::Array>() : nullptr;
    const rt::Value judged = judgements && index >= 0 ? judgements->get(index) : rt::Value();
    // A missing judgement is a miss: the pass misses the note.
    note->setRating(judged.isString() ? judged.asString() : std::string("miss"));
  } else {
    note->setRating(Ratings::CalculateRating(offset));
  }
  if (note->rating() == "miss") return;
  if (!note->isSustainNote()) score_->stampHit(wallClockMs());
  if (note->wasGoodHit()) return;
  const int32_t lane = note->noteData();
  if (!note->isSustainNote()) {
    popUpScore(note);
    score_->comboUp();
  } else {
    score_->heldPieceHit();
  }
  if (PlayStage::boyfriend && validHitLane(lane)) PlayStage::boyfriend->playAnim(HIT_SING[lane], true);
  if (luaModchart)
    callByName(luaModchart, "executeState",
               {rt::Value("playerOneSing"),
                rt::Value(rt::newArray({rt::Value(lane), rt::Value(Conductor::songPosition)}))});
  if (!setup.loadRep && note->mustPress())
    score_->record(rt::Value(time), rt::Value(note->isSustainNote() ? -1 : note->sustainLength()), rt::Value(lane),
                   rt::Value(offset), note->rating());
  lanes_->confirmPlayerStrum(lane);
  note->setWasGoodHit(true);
  clock_->setVocalsVolume(1);
  lanes_->discard(*note);
  score_->updateAccuracy();
}

void PlayState::popUpScore(rt::Ref<Note> daNote) {
  if (!daNote) return;
  const double offset = hitOffset(*daNote);
  clock_->setVocalsVolume(1);
  const std::string rating = daNote->rating();
  score_->judge(rating, offset);
  hud_->showRating(rating, offset);
}

void PlayState::opponentSang(Note& note) {
  const int32_t lane = std::abs(note.noteData());
  stage_->opponentSings(lane);
  if (savedFlag("cpuStrums") && NoteLanes::cpuStrums)
    lanes_->cpuStrumGlow(lane, songSetup().curStage.rfind("school", 0) == 0);
  if (luaModchart)
    callByName(luaModchart, "executeState",
               {rt::Value("playerTwoSing"),
                rt::Value(rt::newArray({rt::Value(lane), rt::Value(Conductor::songPosition)}))});
  if (PlayStage::dad) PlayStage::dad->setHoldTimer(0);
  if (songSetup().chart().needsVoices) clock_->setVocalsVolume(1);
}

void PlayState::notePassedUnplayed(Note& note) {
  if (note.isSustainNote() && note.wasGoodHit()) {
    // A held piece that was played: nothing is counted.
  } else if (songSetup().loadRep && note.isSustainNote() &&
             (recordedHitAt(note) ||
              (findByTimeIndex(note.strumTime()) < 0 && !findByTime(note.strumTime()).isNull()))) {
    // A recorded hit of the piece (its time and lane, not judged a miss);
    // a look-up of the time that the replay's own list does not answer is
    // taken as it stands.
    score_->heldPieceHit();
  } else {
    score_->changeHealth(-LATE_MISS_HEALTH);
    clock_->setVocalsVolume(0);
    if (ScoreKeeper::theFunne) noteMiss(note.noteData(), rt::Ref<Note>(&note));
  }
}

}  // namespace game
