// Keys, hits and misses by name: the stage's key events and the key pass go
// to the player's input, the hits, misses and pop-ups to the judge (judged
// at the song's position), the replay look-ups to the replay's playback.
#include <string>

#include "engine/input/GxKey.h"
#include "game/data/Conductor.h"
#include "game/play/HitJudge.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongSetup.h"
#include "platform/display/InputEvents.h"

namespace game {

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

void PlayState::keyShit() { input_->pass(Conductor::songPosition); }

void PlayState::notePass() {
  // A replay's hits come first, each once the song has reached its recorded
  // moment, so a long frame cannot carry a note past its window unhit.
  if (songSetup().loadRep) input_->playRecordedHits(Conductor::songPosition);
  lanes_->update(Conductor::songPosition, *judge_);
}

rt::Value PlayState::findByTime(double time) { return playback_->findByTime(time); }

int32_t PlayState::findByTimeIndex(double time) { return playback_->findByTimeIndex(time); }

void PlayState::noteMiss(int32_t direction, rt::Ref<Note> daNote) {
  judge_->miss(direction, daNote.get(), Conductor::songPosition);
}

void PlayState::updateAccuracy() { score_->updateAccuracy(); }

int32_t PlayState::getKeyPresses(rt::Ref<Note>) {
  const int32_t count = lanes_->countHittable();
  return count == 1 ? 2 : count;
}

void PlayState::noteCheck(std::vector<bool> controlArray, rt::Ref<Note> note) {
  if (note) judge_->check(controlArray, *note, Conductor::songPosition);
}

void PlayState::goodNoteHit(rt::Ref<Note> note, bool) {
  if (note) judge_->hit(*note, Conductor::songPosition);
}

void PlayState::popUpScore(rt::Ref<Note> daNote) {
  if (daNote) judge_->popUpScore(*daNote, Conductor::songPosition);
}

}  // namespace game
