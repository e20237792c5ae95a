// Step events, sub-states while playing and the stages' moving props.
#include "engine/core/GxSubState.h"
#include "game/play/PlayState.h"

namespace game {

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
