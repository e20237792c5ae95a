// Key input and note hits: the stage's key events, the key pass, misses and
// hits, the accuracy.
#include "game/play/Note.h"
#include "game/play/PlayState.h"

namespace game {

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

}  // namespace game
