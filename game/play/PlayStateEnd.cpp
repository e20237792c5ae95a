// The end of the song: the replay, the best score and the next screen.
#include "game/play/PlayState.h"

namespace game {

void PlayState::endSong() {}

}  // namespace game
