/*
 * Registers the classes of the play state by asking each for its descriptor, and sets the play
 * statics back for tests. The reset changes values only and leaves the registrations alone.
 */
#include "game/play/Boot.h"

#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/GlobalVideo.h"
#include "game/play/HealthIcon.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "game/play/VideoHandler.h"
#include "game/play/WebmHandler.h"
#include "game/play/WiggleEffect.h"
#include "platform/video/Boot.h"

namespace game {

// The results are cast to void because only the registration is wanted. A new play class that must
// be found by name needs its own line here.
void bootPlay() {
  // The background video's player classes (idempotent; the program boots
  // them with the platform too).
  platform::bootVideo();
  (void)Character::staticClass();
  (void)Boyfriend::staticClass();
  (void)BackgroundDancer::staticClass();
  (void)BackgroundGirls::staticClass();
  (void)HealthIcon::staticClass();
  (void)rt::EnumTraits<WiggleEffectType>::info();
  (void)WiggleShader::staticClass();
  (void)WiggleEffect::staticClass();
  (void)WebmHandler::staticClass();
  (void)VideoHandler::staticClass();
  (void)GlobalVideo::staticClass();
  (void)DialogueBox::staticClass();
  (void)Note::staticClass();
  (void)PlayState::staticClass();
}

void resetPlay() {
  PlayState::resetStatics();
  GlobalVideo::resetStatics();
  // This static belongs to the platform's player, not to a play class, so it is set back directly.
  platform::WebmPlayer::SKIP_STEP_LIMIT = 0;
}

}  // namespace game
