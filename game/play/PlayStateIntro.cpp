// The way into a song: the countdown and its tick, the two dialogue intros
// (the school fade with the longer "thorns" scene, and the box at once), the
// lights-on opening and the camera's zoom in on a girlfriend opponent. Each
// step is a timer, tween, sound or camera-fade callback that captures the
// play state; a step that arrives after the state was left does nothing.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/SongFolder.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/play/SongScript.h"
#include "game/play/SongSetup.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr const char* MODCHART_CLASS = "game.lua.ModchartState";
// Ticks run from 0 to 4: four have a sound, three of those also a picture, and the last one just
// lets the characters dance.
constexpr int32_t COUNTDOWN_TICKS = 5;
constexpr double COUNTDOWN_VOLUME = 0.6;
constexpr double COUNTDOWN_DROP = 100;
constexpr double INTRO_FADE_STEP = 0.15;
constexpr double INTRO_FADE_SECONDS = 0.3;
constexpr double SCREAM_WAIT = 3.2;
constexpr double WHITE_OUT_SECONDS = 1.6;
constexpr double WHITE_IN_SECONDS = 0.01;
constexpr double LIGHTS_WAIT = 0.8;
constexpr double LIGHTS_ZOOM = 1.5;
constexpr double LIGHTS_ZOOM_SECONDS = 2.5;
constexpr double LIGHTS_FOLLOW_Y = -2050;
constexpr double LIGHTS_FOLLOW_SHIFT = 200;
constexpr double CAM_IN_ZOOM = 1.3;
// The colours hold alpha in the top byte, then red, green and blue. 0xFF000000 is too large for a
// positive int32_t, so the cast keeps the bits and gives -16777216.
constexpr gx::GxColor INTRO_BLACK = int32_t(0xFF000000);
constexpr gx::GxColor INTRO_RED = int32_t(0xFFFF1B31);
constexpr gx::GxColor INTRO_WHITE = int32_t(0xFFFFFFFF);

// One stage's pictures in the order they are shown: images[0] belongs to tick 1, images[2] to tick
// 3.
struct CountdownImages {
  const char* key;
  const char* images[3];
};

// The first row serves a stage that no row names. A match by key also switches the sounds to their
// "-pixel" versions in countdownTick, so a new row for a stage with the ordinary sounds needs a
// change there too.
const CountdownImages COUNTDOWN_TABLE[] = {
    {"default", {"ready", "set", "go"}},
    {"school", {"weeb/pixelUI/ready-pixel", "weeb/pixelUI/set-pixel", "weeb/pixelUI/date-pixel"}},
    {"schoolEvil", {"weeb/pixelUI/ready-pixel", "weeb/pixelUI/set-pixel", "weeb/pixelUI/date-pixel"}},
};

// Indexed by the tick itself, 0 to 3; countdownTick returns before the lookup from tick 4 on.
const char* const COUNTDOWN_SOUNDS[] = {"intro3", "intro2", "intro1", "introGo"};

// The song's name as the intros compare it: spaces to "-", lower case.
std::string dashedLower(const std::string& song) {
  // Works on a copy, so the chart's own name keeps its spaces and case: "Dad Battle" is compared
  // as "dad-battle".
  std::string s = song;
  for (char& ch : s)
    if (ch == ' ') ch = '-';
  return rt::toLowerCase(s);
}

std::string chartSong() {
  return songSetup().chart().songName();
}

// Twice the screen's size from (-100, -100) leaves a margin on each side: on a 1280 by 720 screen
// it reaches to 2460 by 1340. The zero scroll factor keeps it in place while the camera moves. The
// caller has to add it.
rt::Ref<gx::GxSprite> cover(gx::GxColor color) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(-100, -100);
  s->makeGraphic(gx::GxG::width * 2, gx::GxG::height * 2, color);
  s->scrollFactor->set(0, 0);
  return s;
}

// With a null onComplete the key is left out of the record altogether, as tweenCamIn uses it.
rt::Ref<rt::Record> tweenOptions(const char* ease, rt::Ref<rt::Function> onComplete) {
  rt::Ref<rt::Record> o = rt::newRecord();
  o->set("ease", rt::Value(gx::GxEase::byName(ease)));
  if (onComplete) o->set("onComplete", rt::Value(std::move(onComplete)));
  return o;
}

}  // namespace

// The timer is recorded before it starts, so releaseCallbacks can cancel it at any point. Entries
// stay in the list until then, finished ones included. A step that uses a bare timer instead would
// escape that cancelling.
rt::Ref<gx::GxTimer> PlayState::ownTimer(double seconds, rt::Ref<rt::Function> onComplete, int32_t loops) {
  rt::Ref<gx::GxTimer> t = rt::New<gx::GxTimer>();
  ownTimers_.push_back(t);
  return t->start(seconds, std::move(onComplete), loops);
}

void PlayState::ownTween(rt::Ref<gx::GxTween> tween) {
  if (tween) ownTweens_.push_back(std::move(tween));
}

// Covers the timers and tweens made through ownTimer and ownTween. The scream's completion and the
// camera fade's are not in these lists, so their own left() checks are what stops them after the
// state was left.
void PlayState::releaseCallbacks() {
  // The steps' callbacks hold the state: cancelling them breaks the cycle.
  for (const rt::Ref<gx::GxTimer>& t : ownTimers_) {
    t->cancel();
    t->destroy();
  }
  for (const rt::Ref<gx::GxTween>& t : ownTweens_) t->cancel();
  ownTimers_.clear();
  ownTweens_.clear();
  stage_->release();
}

// Clearing inCutscene_ lets update run the key pass again. Both strum rows are generated before
// the script starts, so it does not start ahead of them. With a crochet of 600 ms the ticks fall
// 0.6, 1.2, 1.8, 2.4 and 3.0 seconds after this call. The timer is kept in startTimer_ so that
// openSubState can hold it during a pause.
void PlayState::startCountdown() {
  inCutscene_ = false;
  generateStaticArrows(0);
  generateStaticArrows(1);
  if (executeModchart_) startModchart();
  talking_ = false;
  clock_->countIn();
  // The count is shared with the callback because it has to outlive this function; the tick passed
  // on is the value before the increment, so the first is 0.
  auto counter = std::make_shared<int32_t>(0);
  rt::Ref<PlayState> self(this);
  startTimer_ = ownTimer(Conductor::crochet / 1000, rt::fn([self, counter](rt::Args) -> rt::Value {
    if (!self->left()) self->countdownTick((*counter)++);
    return {};
  }), COUNTDOWN_TICKS);
}

void PlayState::startModchart() {
  // The Lua bridge (game/modchart, a layer above) is found by name; where it
  // is not registered the script, or a stand-in set from outside, is kept
  // (its calls reach it when it is a SongScript).
  const rt::Value bridge = rt::resolveClass(MODCHART_CLASS);
  if (!bridge.isNull()) {
    const rt::Value create = rt::getStatic(bridge, "createModchartState");
    // A script made by the bridge replaces whatever luaModchart held before.
    if (create.isFunction()) luaModchart = rt::call(create, {}).asRef();
  }
  if (luaModchart) ScriptSlot(luaModchart)->start(songFolder(chartSong()));
}

// Tick 0 plays "intro3" without a picture, tick 1 shows "ready" with "intro2", tick 2 "set" with
// "intro1", tick 3 "go" with "introGo". The characters move before the early return, so they also
// dance on tick 4.
void PlayState::countdownTick(int32_t tick) {
  if (PlayStage::dad) PlayStage::dad->dance();
  if (PlayStage::gf) PlayStage::gf->dance();
  if (PlayStage::boyfriend) PlayStage::boyfriend->playAnim("idle");
  const std::string& curStage = songSetup().curStage;
  const char* const* images = COUNTDOWN_TABLE[0].images;
  std::string suffix;
  for (const CountdownImages& row : COUNTDOWN_TABLE) {
    if (curStage != row.key) continue;
    images = row.images;
    suffix = "-pixel";
  }
  if (tick >= 4) return;
  if (tick >= 1) countdownSprite(images[tick - 1], tick);
  gx::GxG::sound->play(rt::Value(Paths::sound(COUNTDOWN_SOUNDS[tick] + suffix)), COUNTDOWN_VOLUME);
}

void PlayState::countdownSprite(const std::string& image, int32_t tick) {
  // A prefix test: "school" and "schoolEvil" both pass, and so would another stage whose name
  // begins that way.
  const bool pixel = songSetup().curStage.rfind("school", 0) == 0;
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(0, 0);
  s->loadGraphic(rt::Value(Paths::image(image)));
  s->scrollFactor->set(0, 0);
  // "ready" takes its hitbox before the pixel sizing, "go" after it and
  // "set" never, so on pixel stages the first two centre by their unscaled size.
  if (tick == 1) s->updateHitbox();
  if (pixel) s->setGraphicSize(std::trunc(s->width * PlayStage::daPixelZoom));
  if (tick == 3) s->updateHitbox();
  s->screenCenter();
  add(s);
  // The drop is applied at once and the tween's target is read after it, so the picture fades
  // where it stands: centred at y 300, it stays at 400 for the whole beat.
  s->set_y(s->y + COUNTDOWN_DROP);
  rt::Ref<rt::Record> to = rt::newRecord();
  to->set("y", rt::Value(s->y));
  to->set("alpha", rt::Value(0));
  // The sprite is destroyed when its fade ends, one crochet later. The callback holds just the
  // sprite, so it needs no left() check.
  ownTween(gx::GxTween::tween(rt::Value(s), rt::Value(to), Conductor::crochet / 1000,
                     tweenOptions("cubeInOut", rt::fn([s](rt::Args) -> rt::Value {
                       s->destroy();
                       return {};
                     }))));
}

// Without a box the song goes straight to the countdown. With one, inCutscene_ holds back the key
// pass until startCountdown clears it.
void PlayState::showItBitch(rt::Ref<DialogueBox> dialogueBox) {
  if (!dialogueBox) {
    startCountdown();
    return;
  }
  inCutscene_ = true;
  add(dialogueBox);
}

void PlayState::schoolIntro(rt::Ref<DialogueBox> dialogueBox) {
  rt::Ref<gx::GxSprite> black = cover(INTRO_BLACK);
  add(black);
  rt::Ref<gx::GxSprite> red = cover(INTRO_RED);
  rt::Ref<gx::GxSprite> senpaiEvil = rt::New<gx::GxSprite>(0, 0);
  senpaiEvil->set_frames(Paths::getSparrowAtlas("weeb/senpaiCrazy"));
  senpaiEvil->animation->addByPrefix("idle", "Senpai Pre Explosion", 24, false);
  senpaiEvil->setGraphicSize(std::trunc(senpaiEvil->width * 6));
  senpaiEvil->scrollFactor->set(0, 0);
  // The hitbox is taken after the sixfold sizing, so that screenCenter works with the enlarged
  // size.
  senpaiEvil->updateHitbox();
  senpaiEvil->screenCenter();
  const std::string song = dashedLower(chartSong());
  if (song == "conflict" || song == "dorizezoziduz") remove(black);  // it fades on unseen
  rt::Ref<PlayState> self(this);
  // The cover's alpha is the clock of this intro, even where the cover has been taken off the
  // screen. From 1 it loses 0.15 every 0.3 seconds: 0.1 is left after six firings and the seventh
  // ends the fade, about 2.1 seconds in.
  ownTimer(INTRO_FADE_SECONDS, rt::fn([self, black, red, senpaiEvil, dialogueBox, song](rt::Args a) -> rt::Value {
    if (self->left()) return {};
    black->set_alpha(black->alpha - INTRO_FADE_STEP);
    if (black->alpha > 0) {
      // The timer arrives as the callback's argument and is restarted, so a single recorded timer
      // carries the whole fade.
      if (auto* t = a.size() ? a[0].as<gx::GxTimer>() : nullptr) t->reset(INTRO_FADE_SECONDS);
      return {};
    }
    if (dialogueBox) {
      self->inCutscene_ = true;
      if (song == "thorns") self->thornsScene(senpaiEvil, red, dialogueBox);
      else self->add(dialogueBox);
    } else {
      self->startCountdown();
    }
    self->remove(black);
    return {};
  }));
}

// The mirror of the fade before it: alpha climbs from 0 by 0.15, stands at 0.9 after six firings
// and passes 1 on the seventh. Then the animation, the scream and the wait for the white-out start
// together, and the scream's end leads on to whiteIn.
void PlayState::thornsScene(rt::Ref<gx::GxSprite> senpaiEvil, rt::Ref<gx::GxSprite> red,
                            rt::Ref<DialogueBox> dialogueBox) {
  add(senpaiEvil);
  senpaiEvil->set_alpha(0);
  rt::Ref<PlayState> self(this);
  ownTimer(INTRO_FADE_SECONDS, rt::fn([self, senpaiEvil, red, dialogueBox](rt::Args a) -> rt::Value {
    if (self->left()) return {};
    senpaiEvil->set_alpha(senpaiEvil->alpha + INTRO_FADE_STEP);
    if (senpaiEvil->alpha < 1) {
      if (auto* t = a.size() ? a[0].as<gx::GxTimer>() : nullptr) t->reset();
      return {};
    }
    senpaiEvil->animation->play("idle");
    // Kept in a variable because it has two uses: as the sound's completion callback, and as a
    // direct call when the sound is not playing.
    rt::Ref<rt::Function> afterScream = rt::fn([self, senpaiEvil, red, dialogueBox](rt::Args) -> rt::Value {
      if (!self->left()) self->whiteIn(senpaiEvil, red, dialogueBox);
      return {};
    });
    rt::Ref<gx::GxSound> scream =
        gx::GxG::sound->play(rt::Value(Paths::sound("Senpai_Dies")), 1, false, nullptr, true, afterScream);
    // The white-out starts 3.2 seconds after the scream does and takes 1.6, so the screen is fully
    // white at 4.8 seconds if the scream lasts that long.
    self->ownTimer(SCREAM_WAIT, rt::fn([self](rt::Args) -> rt::Value {
      if (!self->left() && gx::GxG::camera) gx::GxG::camera->fade(INTRO_WHITE, WHITE_OUT_SECONDS, false);
      return {};
    }));
    // A scream that cannot play never completes: go on at once rather than
    // leave the intro hanging.
    if (!scream || !scream->get_playing()) afterScream->call({});
    return {};
  }));
}

void PlayState::whiteIn(rt::Ref<gx::GxSprite> senpaiEvil, rt::Ref<gx::GxSprite> red,
                        rt::Ref<DialogueBox> dialogueBox) {
  remove(senpaiEvil);
  remove(red);
  if (!gx::GxG::camera) return;
  rt::Ref<PlayState> self(this);
  // Fading in over a hundredth of a second clears the white almost at once, and the dialogue is
  // added when that is done, so it does not appear beneath the white.
  gx::GxG::camera->fade(INTRO_WHITE, WHITE_IN_SECONDS, true, rt::fn([self, dialogueBox](rt::Args) -> rt::Value {
    if (!self->left()) self->add(dialogueBox);
    return {};
  }), true);
}

void PlayState::lightsOnIntro(rt::Ref<gx::GxSprite> blackScreen) {
  rt::Ref<PlayState> self(this);
  ownTimer(0.1, rt::fn([self, blackScreen](rt::Args) -> rt::Value {
    if (!self->left()) self->lightsOn(blackScreen);
    return {};
  }));
}

void PlayState::lightsOn(rt::Ref<gx::GxSprite> blackScreen) {
  remove(blackScreen);
  gx::GxG::sound->play(rt::Value(Paths::sound("Lights_Turn_On")));
  const rt::Ref<gx::GxObject>& camFollow = stage_->camFollow();
  if (camFollow) {
    camFollow->set_y(LIGHTS_FOLLOW_Y);
    camFollow->set_x(camFollow->x + LIGHTS_FOLLOW_SHIFT);
  }
  if (gx::GxG::camera) {
    // The follow point has been moved above, so the camera is centred on its new place and not on
    // the old one.
    if (camFollow) gx::GxG::camera->focusOn(camFollow->getPosition());
    gx::GxG::camera->set_zoom(LIGHTS_ZOOM);
  }
  rt::Ref<PlayState> self(this);
  ownTimer(LIGHTS_WAIT, rt::fn([self, blackScreen](rt::Args) -> rt::Value {
    if (self->left()) return {};
    if (const rt::Ref<gx::GxCamera>& hud = self->stage().camHUD()) hud->set_visible(true);
    self->remove(blackScreen);
    rt::Ref<rt::Record> to = rt::newRecord();
    // The stage's default zoom is read when the wait is over, so a change made during it still
    // counts.
    to->set("zoom", rt::Value(self->stage().defaultCamZoom()));
    self->ownTween(gx::GxTween::tween(rt::Value(gx::GxG::camera), rt::Value(to), LIGHTS_ZOOM_SECONDS,
                       tweenOptions("quadInOut", rt::fn([self](rt::Args) -> rt::Value {
                         if (!self->left()) self->startCountdown();
                         return {};
                       }))));
    return {};
  }));
}

// Four steps make one beat: with a stepCrochet of 150 ms the zoom takes 0.6 seconds. It has no
// callback but is still recorded, because the camera is shared through GxG and the zoom should not
// run on after the state is released.
void PlayState::tweenCamIn() {
  if (!gx::GxG::camera) return;
  rt::Ref<rt::Record> to = rt::newRecord();
  to->set("zoom", rt::Value(CAM_IN_ZOOM));
  ownTween(gx::GxTween::tween(rt::Value(gx::GxG::camera), rt::Value(to), Conductor::stepCrochet * 4 / 1000,
                              tweenOptions("elasticInOut", nullptr)));
}

}  // namespace game
