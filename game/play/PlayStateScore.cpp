// Judgement and score of one hit, and its rating pop-up.
#include "game/play/Note.h"
#include "game/play/PlayState.h"

namespace game {

void PlayState::popUpScore(rt::Ref<Note>) {}

}  // namespace game
