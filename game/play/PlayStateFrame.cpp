// The frame update: the song clock, the HUD, the cameras and the hand-over to
// the note pass and the key pass.
#include "game/play/PlayState.h"

namespace game {

void PlayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  if (generatedMusic) notePass();
}

}  // namespace game
