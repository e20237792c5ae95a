// The frame update, keys and hits, judgement and score, the end of the song,
// the stage props and the step reaction. Until the frame update lands these
// keep only the base behaviour.
#include "engine/core/GxSubState.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"

namespace game {

void PlayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  if (generatedMusic) notePass();
}

std::string PlayState::getKey(int32_t) { return ""; }

void PlayState::handleInput(rt::Ref<platform::KeyboardEvent>) {}

void PlayState::releaseInput(rt::Ref<platform::KeyboardEvent>) {}

void PlayState::keyShit() {}

rt::Value PlayState::findByTime(double) { return rt::Value(); }

int32_t PlayState::findByTimeIndex(double) { return -1; }

void PlayState::noteMiss(int32_t, rt::Ref<Note>) {}

void PlayState::updateAccuracy() {}

int32_t PlayState::getKeyPresses(rt::Ref<Note>) { return 0; }

void PlayState::noteCheck(bool, rt::Ref<Note>) {}

void PlayState::goodNoteHit(rt::Ref<Note>, bool) {}

void PlayState::popUpScore(rt::Ref<Note>) {}

void PlayState::endSong() {}

void PlayState::stepHit() { MusicBeatState::stepHit(); }

void PlayState::openSubState(rt::Ref<gx::GxSubState> subState) { MusicBeatState::openSubState(std::move(subState)); }

void PlayState::tweenCamIn() {}

void PlayState::resetFastCar() {}

void PlayState::fastCarDrive() {}

void PlayState::trainStart() {}

void PlayState::updateTrainPos() {}

void PlayState::trainReset() {}

void PlayState::lightningStrikeShit() {}

}  // namespace game
