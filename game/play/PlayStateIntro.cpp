// The countdown, the intros, the beat reactions, the background video and
// losing focus. Empty until the per-frame notes and the countdown land.
#include "game/play/DialogueBox.h"
#include "game/play/PlayState.h"

namespace game {

void PlayState::startCountdown() {}

void PlayState::schoolIntro(rt::Ref<DialogueBox>) {}

void PlayState::showItBitch(rt::Ref<DialogueBox>) {}

void PlayState::beatHit() { MusicBeatState::beatHit(); }

void PlayState::backgroundVideo(std::string) {}

void PlayState::focusOut() {}

}  // namespace game
