// Song generation, the strum arrows and the music. Empty until the
// characters and song generation land.
#include "game/play/PlayState.h"

namespace game {

void PlayState::generateSong(std::string) {}

void PlayState::generateStaticArrows(int32_t) {}

void PlayState::startSong() {}

void PlayState::resyncVocals() {}

}  // namespace game
