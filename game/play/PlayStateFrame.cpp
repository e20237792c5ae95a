// The frame update: the script's per-frame values, the notes-per-second
// count, the debug, pause and chart-editor keys, the beat tracking, the score
// line and icons, the song clock, the camera's follow point and zoom, death,
// note spawning, and the hand-over to the note pass and the key pass. Also
// the beats and steps, the overlays the song opens, the background video and
// the stage's props by name.
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/GxTimer.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "game/play/Boyfriend.h"
#include "game/play/ByName.h"
#include "game/play/DiscordClient.h"
#include "game/play/GlobalVideo.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongScript.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

constexpr const char* PAUSE_CLASS = "game.screens.PauseSubState";
constexpr const char* ALTERNATE_PAUSE_CLASS = "game.screens.LuteboxPause";
constexpr const char* GAME_OVER_CLASS = "game.screens.GameOverSubstate";
constexpr const char* CHART_EDITOR_CLASS = "game.editor.ChartingState";
// Compared in pauseSong with a draw from 0 to 100, so it is a percentage: 0.1 means about one
// pause in a thousand, not one in ten.
constexpr double ALTERNATE_PAUSE_CHANCE = 0.1;

// Answers false while there is no keyboard object, so the callers can test a key without a null
// check of their own.
bool justPressed(int32_t key) {
  return gx::GxG::keys && gx::GxG::keys->checkStatus(key, gx::GxInputStatus::JUST_PRESSED);
}

}  // namespace

// The order of the calls matters. The clock advances before the notes are spawned, and the
// spawning, the note pass and the key pass read Conductor::songPosition after that, so they work
// from the moment this frame has reached. The clock is fed the engine's own elapsed time, while
// the script, the train and the base class get the parameter.
void PlayState::update(double elapsed) {
  clock_->beginUpdate(gx::GxG::elapsed);
  const rt::Ref<gx::GxCamera>& camHUD = stage_->camHUD();
  if (PlayStateChangeables::botPlay && justPressed(gx::GxKey::ONE) && camHUD) camHUD->set_visible(!camHUD->visible);
  if (stage_->videoEnded()) stage_->takeVideoAway();
  stage_->showVideoOnceDrawn();
  // closeModchart and openChartEditor set luaModchart to null, so once either has run this
  // exchange is skipped, even though the state may go on updating.
  if (executeModchart_ && luaModchart && clock_->songStarted()) exchangeWithScript(elapsed);
  score_->countNotesPerSecond(wallClockMs());
  if (justPressed(gx::GxKey::NINE)) hud_->toggleOldIcon();
  stage_->moveTrain(elapsed);
  MusicBeatState::update(elapsed);
  hud_->layoutScoreLine();
  Controls* controls = PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr;
  // The clock has to be counting in and canPause_ has to hold; endSong clears canPause_, so the
  // pause key does nothing below a results screen.
  if (controls && controls->get_PAUSE() && clock_->countingIn() && canPause_) pauseSong();
  if (justPressed(gx::GxKey::SEVEN)) openChartEditor();
  hud_->settleIcons();
  score_->capHealth();
  hud_->showIconFrames();
  if (clock_->advance(gx::GxG::elapsed)) startSong();
  if (lanes_->generated()) stage_->followSection();
  stage_->settleZoom();
  stage_->songEvents();
  // Empty health and the reset key can fall in the same frame. The second call then finds the
  // boyfriend stunned and returns, so one overlay is opened, not two.
  if (score_->health() <= 0) gameOver();
  if (savedFlag("resetButton") && justPressed(gx::GxKey::R)) gameOver();
  // Spawning stands before the note pass so that a note added in this frame can be handled in it
  // too.
  lanes_->spawnUpTo(Conductor::songPosition);
  if (lanes_->generated()) notePass();
  if (savedFlag("cpuStrums")) lanes_->settleCpuStrums();
  // A cutscene holds back the key pass alone; spawning and the note pass above do not ask for
  // inCutscene_.
  if (!inCutscene_) keyShit();
}

// Values go in first, the script runs, and its answers are read back last, so what it sets in this
// update shows in the same frame. A camera that does not exist is reported with zoom 1. The caller
// has checked that luaModchart is not null.
void PlayState::exchangeWithScript(double elapsed) {
  const ScriptSlot script(luaModchart);
  const rt::Ref<gx::GxCamera>& camHUD = stage_->camHUD();
  script->setSongPos(Conductor::songPosition);
  script->setHudZoom(camHUD ? camHUD->zoom : 1);
  script->setCameraZoom(gx::GxG::camera ? gx::GxG::camera->zoom : 1);
  script->update(elapsed);
  stage_->updateWiggles(elapsed);
  if (gx::GxG::camera) gx::GxG::camera->set_angle(script->cameraAngle());
  if (camHUD) camHUD->set_angle(script->camHudAngle());
  // The script's switch has the opposite sense: true there means the HUD is hidden.
  hud_->setShown(!script->showOnlyStrums());
  const bool p1 = script->strumLine1Visible();
  const bool p2 = script->strumLine2Visible();
  lanes_->showStrumRows(p1, p2);
}

// An unregistered class gives a null value and a diagnostic line. Callers test the result with
// as<>(), so a screen that is not there, or is of another type, is passed over instead of raising.
rt::Value PlayState::makeByName(const char* className, std::initializer_list<rt::Value> args) {
  const rt::Value cls = rt::resolveClass(className);
  if (cls.isNull()) {
    GX_TRACE(std::string(className) + " is not available");
    return {};
  }
  return rt::createInstance(cls, rt::Args(args.begin(), args.size()));
}

// The clock is marked paused before the overlay opens because openSubState looks at that mark:
// without it the clock would not be stalled and the count-in timer would run on.
void PlayState::pauseSong() {
  persistentUpdate = false;
  persistentDraw = true;
  clock_->setPaused(true);
  if (gx::GxG::random && gx::GxG::random->float_(0, 100) < ALTERNATE_PAUSE_CHANCE) {
    GX_TRACE("LUTEBOX MAN EASTER EGG");
    const rt::Value next = makeByName(ALTERNATE_PAUSE_CLASS, {});
    if (auto* state = next.as<gx::GxState>()) {
      gx::GxG::switchState(rt::Ref<gx::GxState>(state));
      return;
    }
    // Without the alternative screen the ordinary overlay opens, so a pause
    // never leaves the song frozen with nothing to resume it.
  }
  const gx::GxPoint& at = stage_->boyfriendOnScreen();
  const rt::Value overlay = makeByName(PAUSE_CLASS, {rt::Value(at.x), rt::Value(at.y)});
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
}

void PlayState::openChartEditor() {
  if (stage_->usingVideo()) {
    callIfPresent(GlobalVideo::get(), "stop");
    stage_->takeVideoAway();
  }
  DiscordClient::changePresence("Chart Editor", "", "", true);
  const rt::Value editor = makeByName(CHART_EDITOR_CLASS, {});
  if (auto* state = editor.as<gx::GxState>()) gx::GxG::switchState(rt::Ref<gx::GxState>(state));
  input_->stopListening();
  // The script is told to die while the slot still refers to it; the null afterwards turns off the
  // frame, beat and step hooks.
  if (luaModchart) {
    ScriptSlot(luaModchart)->die();
    luaModchart = nullptr;
  }
}

// The boyfriend's stunned flag doubles as the mark that death has been handled, so without a
// boyfriend nothing happens here. Unlike a pause, this also turns persistentDraw off.
void PlayState::gameOver() {
  // Once: without an overlay to stop the updates, later frames would repeat it.
  Boyfriend* boyfriend = PlayStage::boyfriend.get();
  if (!boyfriend || boyfriend->stunned()) return;
  boyfriend->setStunned(true);
  persistentUpdate = false;
  persistentDraw = false;
  clock_->setPaused(true);
  clock_->stop();
  const gx::GxPoint& at = stage_->boyfriendOnScreen();
  const rt::Value overlay = makeByName(GAME_OVER_CLASS, {rt::Value(at.x), rt::Value(at.y)});
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
  // Opening the overlay on a paused clock sends the pause presence, so this call must follow it
  // for game over to be the last one sent.
  stage_->sendGameOverPresence();
}

void PlayState::beatHit() {
  MusicBeatState::beatHit();
  lanes_->sortForDrawing(PlayStateChangeables::useDownscroll);
  if (executeModchart_ && luaModchart) {
    const ScriptSlot script(luaModchart);
    // The counter is set before the hook runs, so a script that reads it inside beatHit sees the
    // beat being handled. stepHit keeps the same order.
    script->setCurBeat(curBeat);
    script->beatHit(curBeat);
  }
  stage_->beatSingers();
  stage_->beatCameras();
  hud_->bopIcons();
  stage_->beatScenery();
}

void PlayState::stepHit() {
  MusicBeatState::stepHit();
  // Once the song has ended the stopped music is not started again.
  if (!clock_->ending() && clock_->drifted()) resyncVocals();
  stage_->onStep();
  if (executeModchart_ && luaModchart) {
    const ScriptSlot script(luaModchart);
    script->setCurStep(curStep);
    script->stepHit(curStep);
  }
  clock_->onStep();
  stage_->sendSongPresence();
}

// The extra work is for a paused clock; an overlay opened over a running song goes straight to the
// base class. The count-in timer is held so that the countdown does not tick on behind the
// overlay, and a finished timer is left alone.
void PlayState::openSubState(rt::Ref<gx::GxSubState> subState) {
  if (clock_->paused()) {
    clock_->stall();
    stage_->sendPausePresence();
    if (startTimer_ && !startTimer_->finished) startTimer_->active = false;
  }
  MusicBeatState::openSubState(std::move(subState));
}

void PlayState::backgroundVideo(std::string source) {
  stage_->backgroundVideo(source, rt::bindWeak(this, &PlayState::onFocusLost),
                          rt::bindWeak(this, &PlayState::onFocusGained));
}

// An already paused song returns early, which keeps a lost focus from stacking a second overlay on
// the first. The tracks are paused before the overlay is looked up, so the music stops even when
// no overlay can be opened.
void PlayState::focusOut() {
  if (clock_->paused()) return;
  persistentUpdate = false;
  persistentDraw = true;
  clock_->setPaused(true);
  clock_->pauseTracks();
  const rt::Value pauseClass = rt::resolveClass(PAUSE_CLASS);
  if (pauseClass.isNull() || !PlayStage::boyfriend) return;
  rt::Ref<gx::GxPoint> at = PlayStage::boyfriend->getScreenPosition();
  // The argument list is built from a pointer and a count, so the values sit in a named array that
  // lives until the call is over.
  const rt::Value position[] = {rt::Value(at->x), rt::Value(at->y)};
  rt::Value overlay = rt::createInstance(pauseClass, rt::Args(position, 2));
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
}

// A focus event may still arrive after the state was destroyed; the check keeps it from touching
// the clock or opening an overlay then.
void PlayState::onFocusLost(rt::Value) {
  if (!destroyed_) focusOut();
}

void PlayState::onFocusGained(rt::Value) {
  if (!destroyed_) focusIn();
}

void PlayState::resetFastCar() { stage_->resetFastCar(); }
void PlayState::fastCarDrive() { stage_->fastCarDrive(); }
void PlayState::trainStart() { stage_->trainStart(); }
void PlayState::updateTrainPos() { stage_->updateTrainPos(); }
void PlayState::trainReset() { stage_->trainReset(); }
void PlayState::lightningStrikeShit() { stage_->lightningStrikeShit(); }

}  // namespace game
