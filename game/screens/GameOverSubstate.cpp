/*
 * Runs the sequence after a lost song, with its progress held in the name of the body's current
 * animation and in isEnding. construct sets up the body, the loss sound and the camera. update
 * then reads the controls and, while the first death animation is current, starts the camera's
 * follow and the music from that animation's progress. Accept leads through a timer and a camera
 * fade to retry, while back leaves at once through goBack.
 */
#include "game/screens/GameOverSubstate.h"

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Controls.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/play/SongSetup.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/StoryMenuState.h"

namespace game {

namespace {

constexpr double DEATH_BPM = 110;
constexpr int32_t FOLLOW_FRAME = 12;
constexpr double FOLLOW_LERP = 0.01;
constexpr double FADE_DELAY = 0.7;
constexpr double FADE_SECONDS = 2;
constexpr gx::GxColor GAME_OVER_BLACK = int32_t(0xFF000000);
const char* const FIRST_DEATH = "firstDeath";

Controls* gameOverControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

rt::Ref<gx::GxSound> music() { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }

}  // namespace

void GameOverSubstate::construct(double x, double y) {
  isEnding = false;
  stageSuffix.clear();
  const std::string& player = Chart::text(songSetup().chart().player1);
  std::string daBf = "bf";
  // The suffix is joined to the names bpl_loss_sfx, gameOver and gameOverEnd, so a bf-pixel player
  // needs a "-pixel" form of all three. Other players get the plain names and the "bf" body.
  if (player == "bf-pixel") {
    stageSuffix = "-pixel";
    daBf = "bf-pixel-dead";
  }
  MusicBeatSubstate::construct();
  Conductor::songPosition = 0;
  bf = rt::New<Boyfriend>(x, y, daBf);
  add(bf);
  rt::Ref<gx::GxPoint> middle = bf->getGraphicMidpoint();
  // The follow target is taken from the body's midpoint once, so it stays put while the later
  // animation frames change.
  camFollow = rt::New<gx::GxObject>(middle->x, middle->y, 1, 1);
  add(camFollow);
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::sound("bpl_loss_sfx" + stageSuffix)));
  Conductor::changeBPM(DEATH_BPM);
  // With the scroll at zero, the screen position passed in can serve as the body's world position.
  // The old target is dropped so that the camera rests there until update gives it camFollow.
  if (gx::GxG::camera) {
    gx::GxG::camera->scroll->set(0, 0);
    gx::GxG::camera->target = nullptr;
  }
  bf->playAnim(FIRST_DEATH);
}

// Also false without a body, a controller or a current animation, which is why update can use the
// current animation in this branch without null checks of its own.
bool GameOverSubstate::showingFirstDeath() const {
  if (!bf || !bf->animation) return false;
  const rt::Ref<gx::GxAnimation> anim = bf->animation->get_curAnim();
  return anim && anim->name == FIRST_DEATH;
}

void GameOverSubstate::update(double elapsed) {
  MusicBeatSubstate::update(elapsed);
  Controls* c = gameOverControls();
  if (c && c->get_ACCEPT()) endBullshit();
  if (c && c->get_BACK()) goBack();
  if (showingFirstDeath()) {
    const rt::Ref<gx::GxAnimation> anim = bf->animation->get_curAnim();
    // The match is exact, and nothing else in this class starts the follow.
    if (anim->curFrame == FOLLOW_FRAME && gx::GxG::camera)
      gx::GxG::camera->follow(camFollow, gx::GxCameraFollowStyle::LOCKON, FOLLOW_LERP);
    if (anim->finished && gx::GxG::sound)
      gx::GxG::sound->playMusic(rt::Value(Paths::music("gameOver" + stageSuffix)));
  }
  // While no music plays, the position keeps its last value, which is 0 after construct.
  if (rt::Ref<gx::GxSound> m = music(); m && m->get_playing()) Conductor::songPosition = m->get_time();
}

void GameOverSubstate::goBack() {
  if (rt::Ref<gx::GxSound> m = music()) m->stop();
  if (songSetup().isStoryMode)
    gx::GxG::switchState(rt::New<StoryMenuState>());
  else
    gx::GxG::switchState(rt::New<FreeplayState>());
  songSetup().loadRep = false;
}

void GameOverSubstate::endBullshit() {
  // Without this guard a second accept would start another timer and fade, and so a second state
  // switch.
  if (isEnding) return;
  isEnding = true;
  bf->playAnim("deathConfirm", true);
  if (rt::Ref<gx::GxSound> m = music()) m->stop();
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::music("gameOverEnd" + stageSuffix)));
  // Both callbacks hold this reference, which keeps the object alive until the fade has ended and
  // retry has run.
  rt::Ref<GameOverSubstate> self(this);
  rt::New<gx::GxTimer>()->start(FADE_DELAY, rt::fn([self](rt::Args) -> rt::Value {
    if (gx::GxG::camera)
      gx::GxG::camera->fade(GAME_OVER_BLACK, FADE_SECONDS, false, rt::fn([self](rt::Args) -> rt::Value {
        self->retry();
        return {};
      }));
    return {};
  }));
}

void GameOverSubstate::retry() {
  gx::GxG::switchState(LoadingState::getNextState(newPlayState(), false));
}

GX_DEFINE_CLASS(GameOverSubstate, "game.screens.GameOverSubstate") {
  // The two zeros repeat the default arguments that the header gives construct.
  c.field("bf", &GameOverSubstate::bf)
      .field("camFollow", &GameOverSubstate::camFollow)
      .field("stageSuffix", &GameOverSubstate::stageSuffix)
      .field("isEnding", &GameOverSubstate::isEnding)
      .method("update", &GameOverSubstate::update)
      .method("beatHit", &GameOverSubstate::beatHit)
      .method("endBullshit", &GameOverSubstate::endBullshit)
      .constructor<double, double>({rt::Value(0), rt::Value(0)});
}

}  // namespace game
