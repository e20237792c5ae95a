/*
 * Runs the game from platform events. construct stores the settings and waits for the stage,
 * create adds the listeners and makes the first state current, and from then on onEnterFrame
 * measures the time, runs zero or more steps and draws once. Switches and resets are requests held
 * in shared fields: _requestedState differs from _state until update calls switchState, and
 * _resetGame stays set until the next step. A focus loss sets _lostFocus, which with autoPause
 * stops steps and drawing until focus returns.
 */
#include "engine/core/game/GxGame.h"

#include <algorithm>

#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/ImagesAhead.h"
#include "engine/input/GxSwipe.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/system/GxSoundTray.h"
#include "engine/system/GxSplash.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxArrayUtil.h"
#include "engine/util/SharedObject.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {

rt::Value platformTimer(rt::Args) { return rt::Value(platform::Lib::getTimer()); }

void flushSaves(rt::Args) { SharedObject::flushAll(); }

}  // namespace

void GxGame::construct(int32_t gameWidth, int32_t gameHeight, rt::Value initialState, double zoom,
                       int32_t updateFramerate, int32_t drawFramerate, bool skipSplash, bool startFullscreen) {
  focusLostFramerate = 10;
  filtersEnabled = true;
  _customSoundTray = rt::classValueOf<GxSoundTray>();
  getTimer = rt::fn(platformTimer);
  platform::Sprite::construct();

  // Every save slot opened in the run is written first when the application
  // exits, before any other exit listener.
  if (const rt::Ref<platform::Application>& app = platform::Lib::get_application())
    app->addExitListener(rt::fn([](rt::Args a) {
      flushSaves(a);
      return rt::Value();
    }));

  _startFullscreen = startFullscreen;
  _inputContainer = rt::New<platform::Sprite>();
  // A size of 0 is filled in from the stage here; with no stage it reaches GxG::init still as 0.
  if (const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage()) {
    if (gameWidth == 0) gameWidth = stage->get_stageWidth();
    if (gameHeight == 0) gameHeight = stage->get_stageHeight();
  }
  GxG::init(rt::Ref<GxGame>(this), gameWidth, gameHeight, zoom);
  GxG::set_updateFramerate(updateFramerate);
  GxG::set_drawFramerate(drawFramerate);
  // The setters above must run first, as they write _stepMS. Starting with one whole step in hand
  // lets the first frame run a fixed step even if hardly any time has passed, provided
  // _maxAccumulation is no smaller than a step.
  _accumulator = _stepMS;
  _skipSplash = skipSplash;
  _initialState = initialState.isNull() ? rt::classValueOf<GxState>() : initialState;
  // The game object's own listener: a weak binding (no cycle through itself).
  createListener_ = rt::bindWeak(this, &GxGame::create);
  addEventListener(platform::Event::ADDED_TO_STAGE, createListener_);
}

GxGame::~GxGame() = default;

// Does the one-time setup. Without a stage it returns with the listener still in place, so a later
// event can try again; once a stage is found the listener goes first, so adding the game again
// does not repeat the setup.
void GxGame::create(const rt::Value&) {
  rt::Ref<platform::Stage> stage(get_stage());
  if (!stage) return;
  removeEventListener(platform::Event::ADDED_TO_STAGE, createListener_);
  // Must come before getTicks, which subtracts _startTime; _total then starts near 0 and the first
  // frame measures only the time since this point.
  _startTime = readTimer();
  _total = getTicks();
  GxG::set_fullscreen(_startFullscreen);
  stage->scaleMode = platform::StageScaleMode::NO_SCALE;
  stage->align = platform::StageAlign::TOP_LEFT;
  stage->set_frameRate(GxG::drawFramerate);
  addChild(_inputContainer);
  soundTray = rt::Ref<GxSoundTray>(rt::createInstance(_customSoundTray, {}).as<GxSoundTray>());
  if (soundTray) addChild(soundTray);
  // The stage holds these listeners, and through them the game object.
  stage->addEventListener(platform::Event::DEACTIVATE, rt::bind(this, &GxGame::onFocusLost));
  stage->addEventListener(platform::Event::ACTIVATE, rt::bind(this, &GxGame::onFocus));
  // resetGame only picks _requestedState. switchState is called directly because update returns at
  // once while _state is null, so the loop could never make the first switch itself. The frame
  // listener is added after this, when a state is already in place.
  resetGame();
  switchState();
  stage->addEventListener(platform::Event::ENTER_FRAME, rt::bind(this, &GxGame::onEnterFrame));
  stage->addEventListener(platform::Event::RESIZE, rt::bind(this, &GxGame::onResize));
  resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
  if (GxG::bitmap) platform::Assets::addEventListener(platform::Event::CHANGE,
                                                      rt::bind(GxG::bitmap.get(), &BitmapFrontEnd::onAssetsReload));
}

// Turns one frame event into steps and a draw. With _total at 1000 and ticks at 1016, _elapsedMS
// is 16.
void GxGame::onEnterFrame(const rt::Value&) {
  ticks = getTicks();
  _elapsedMS = rt::wrapSub(ticks, _total);
  // Updated before the early returns below, so time spent paused is not handed to the game in one
  // lump on resuming. The sound tray is also served before them and keeps moving during a pause.
  _total = ticks;
  if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
  if (_lostFocus && GxG::autoPause) return;
  if (GxG::vcr && !GxG::vcr->allowsFrame(_state != _requestedState)) return;
  if (GxG::fixedTimestep) {
    // The bound limits catching up after a long stall. With a step of 20 and a bound of 100, a 500
    // ms frame leaves 100 and runs 5 steps, not 25. A remainder is carried over: 5 left plus 50
    // elapsed runs two steps and keeps 15.
    _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
    // The step is read again after every step; a step that is not positive
    // (only a by-name write can make one) runs nothing rather than forever.
    while (_stepMS > 0 && _accumulator >= _stepMS) {
      step();
      _accumulator -= _stepMS;
    }
  } else {
    // With a variable timestep there is one step a frame, and the accumulator is left untouched.
    step();
  }
  draw();
}

// A reset comes before the update, so the state it requests can already be switched to within the
// same step.
void GxGame::step() {
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  update();
}

void GxGame::update() {
  // This guard also comes before the switch check, so a request waits as long as the current state
  // is inactive or does not exist.
  if (!_state || !_state->active || !_state->exists) return;
  if (_state != _requestedState) {
    // The screen stays drawn, not updated, while its successor's images decode.
    if (!readyToSwitch()) return;
    // The new state is not left idle until the next step: control falls through and it gets its
    // first update now.
    switchState();
  }
  // Comes first because the sound, plugins, state and cameras below are all handed this
  // GxG::elapsed. Input follows before the state, so the state sees the input of its own step.
  updateElapsed();
  GxG::signals->preUpdate->dispatch0();
  updateInput();
  GxG::sound->update(GxG::elapsed);
  GxG::plugins->update(GxG::elapsed);
  rt::Ref<GxState>(_state)->tryUpdate(GxG::elapsed);
  GxG::cameras->update(GxG::elapsed);
  GxG::signals->postUpdate->dispatch0();
  // Swipes are dropped only after the state and the postUpdate listeners have run, so both can
  // read them and none is carried into the next step.
  GxArrayUtil::clearArray(&GxG::swipes);
  // Assigned anew by each full update, so setFilters shows from the next one on, and turning
  // filtersEnabled off hides the filters without losing _filters.
  filters = filtersEnabled ? _filters : rt::Value();
}

// A fixed step ignores the measured time. Otherwise the cap is scaled like the time itself, so it
// bounds real time: 250 ms at timeScale 0.5 gives 0.125, and a maxElapsed of 0.1 cuts that to
// 0.05.
void GxGame::updateElapsed() {
  if (GxG::fixedTimestep) {
    GxG::elapsed = GxG::timeScale * _stepSeconds;
  } else {
    GxG::elapsed = _elapsedMS / 1000 * GxG::timeScale;
    double max = GxG::maxElapsed * GxG::timeScale;
    if (GxG::elapsed > max) GxG::elapsed = max;
  }
}

void GxGame::updateInput() { GxG::inputs->update(); }

void GxGame::draw() {
  if (!_state || !_state->visible || !_state->exists) return;
  GxG::signals->preDraw->dispatch0();
  if (GxG::renderTile) GxDrawBaseItem::drawCalls = 0;
  // Plugins and then the state draw between lock and unlock; with renderTile the cameras render
  // after both, while still locked.
  GxG::cameras->lock();
  GxG::plugins->draw();
  rt::Ref<GxState>(_state)->draw();
  if (GxG::renderTile) GxG::cameras->render();
  GxG::cameras->unlock();
  GxG::signals->postDraw->dispatch0();
}

bool GxGame::waitForImagesAhead = false;

// Only a changed request rebuilds the id list and starts decoding; asking again for the same one
// merely polls. A null request leaves the list empty. Decoding is started even when
// waitForImagesAhead is off and the answer is true at once.
bool GxGame::readyToSwitch() {
  if (_aheadFor != _requestedState) {
    _aheadFor = _requestedState;
    _aheadIds.clear();
    if (_requestedState) _requestedState->imagesAhead(_aheadIds);
    ImagesAhead::start(_aheadIds);
  }
  return !waitForImagesAhead || ImagesAhead::ready();
}

// Replaces _state by _requestedState. The preStateSwitch listeners still see the old state. create
// comes here without asking readyToSwitch, and a listener may change the request, so the id list
// is brought up to date below; the answer is ignored, as the switch is already under way.
void GxGame::switchState() {
  GxG::cameras->reset();
  GxG::inputs->onStateSwitch();
  GxG::sound->destroy(false);
  GxG::signals->preStateSwitch->dispatch0();
  // The images the next state lists that this one shows are kept: one use
  // more across the switch, so their textures stay and nothing decodes them
  // again; the use goes once the next state has taken its own.
  if (_aheadFor != _requestedState) readyToSwitch();
  std::vector<rt::Ref<GxGraphic>> kept;
  for (const std::string& id : _aheadIds)
    if (rt::Ref<GxGraphic> g = GxG::bitmap->get(id)) {
      // A graphic used once by the old state goes from 1 to 2, back to 1 when that state is
      // destroyed, and so is still in use at clearCache. The new state's own use makes it 2, and
      // the loop after create returns it to 1.
      g->set_useCount(g->get_useCount() + 1);
      kept.push_back(g);
    }
  if (rt::Ref<GxState> old = _state) old->destroy();
  GxG::bitmap->clearCache();
  // Set before the preStateCreate signal and create, so code run by either already finds the new
  // state as the current one.
  _state = _requestedState;
  if (_gameJustStarted) GxG::signals->preGameStart->dispatch0();
  GxG::signals->preStateCreate->dispatch1(rt::Value(_state));
  if (rt::Ref<GxState> now = _state) now->create();
  // A graphic whose key is unset by now is left alone; the others give back the extra use only
  // after create has had the chance to take its own.
  for (const rt::Ref<GxGraphic>& g : kept)
    if (g->key) g->set_useCount(g->get_useCount() - 1);
  _aheadFor = nullptr;
  _aheadIds.clear();
  ImagesAhead::clear();
  if (_gameJustStarted) gameStart();
  GxG::signals->postStateSwitch->dispatch0();
}

// Chooses what to request, without switching. On a first run with the splash, nextState receives
// _initialState, GxSplash is requested and _skipSplash is set, so a later reset goes to the
// initial state. _gameJustStarted is set here only if nextState is null, that is, when no splash
// is involved.
void GxGame::resetGame() {
  GxG::signals->preGameReset->dispatch0();
  if (_skipSplash || !GxSplash::nextState.isNull()) {
    _requestedState = rt::Ref<GxState>(rt::createInstance(_initialState, {}).as<GxState>());
    if (GxSplash::nextState.isNull()) _gameJustStarted = true;
  } else {
    GxSplash::nextState = _initialState;
    _requestedState = rt::New<GxSplash>();
    _skipSplash = true;
  }
  GxG::reset();
  GxG::signals->postGameReset->dispatch0();
}

void GxGame::gameStart() {
  GxG::signals->postGameStart->dispatch0();
  // Cleared after the signal, so postGameStart listeners still read it as true; later switches
  // then send no start signals.
  _gameJustStarted = false;
}

void GxGame::onFocus(const rt::Value&) {
  _lostFocus = false;
  GxG::signals->focusGained->dispatch0();
  if (rt::Ref<GxState> s = _state) s->onFocus();
  if (!GxG::autoPause) return;
  if (platform::Stage* stage = get_stage()) stage->set_frameRate(GxG::drawFramerate);
  GxG::sound->onFocus();
  GxG::inputs->onFocus();
}

// The signal and the state are told in either case; the frame rate, sound and input change only
// with autoPause. At the default of 10 frames a second the paused game gets an event about every
// 100 ms. onFocus undoes these steps in the same order.
void GxGame::onFocusLost(const rt::Value&) {
  _lostFocus = true;
  GxG::signals->focusLost->dispatch0();
  if (rt::Ref<GxState> s = _state) s->onFocusLost();
  if (!GxG::autoPause) return;
  if (platform::Stage* stage = get_stage()) stage->set_frameRate(focusLostFramerate);
  GxG::sound->onFocusLost();
  GxG::inputs->onFocusLost();
}

void GxGame::onResize(const rt::Value&) {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  int32_t width = stage ? stage->get_stageWidth() : 0;
  int32_t height = stage ? stage->get_stageHeight() : 0;
  if (GxG::renderTile) GxG::bitmap->onContext();
  resizeGame(width, height);
}

// The scale mode measures first, so the state, the cameras and the gameResized listeners react to
// a size it has already taken in.
void GxGame::resizeGame(int32_t width, int32_t height) {
  GxG::scaleMode->onMeasure(width, height);
  if (rt::Ref<GxState> s = _state) s->onResize(width, height);
  GxG::cameras->resize();
  GxG::signals->gameResized->dispatch2(width, height);
  if (soundTray) soundTray->screenCenter();
}

// Milliseconds since create ran: a clock of 5300 with _startTime 5000 gives 300.
int32_t GxGame::getTicks() { return rt::wrapSub(readTimer(), _startTime); }

// Calls getTimer on each read. A function put in later should continue from the old one's count,
// since _startTime and _total were taken from that.
int32_t GxGame::readTimer() { return rt::FromValue<int32_t>::get(rt::call(rt::Value(getTimer), rt::Args())); }

void GxGame::showSoundTray() {
  if (soundTray) soundTray->show();
}

// The strings are what by-name access looks up, so renaming a member in C++ must leave them as
// they are. The constructor defaults at the end repeat those of construct in the header and have
// to be changed together with them.
GX_DEFINE_CLASS(GxGame, "gx.GxGame") {
  c.field("focusLostFramerate", &GxGame::focusLostFramerate)
      .field("soundTray", &GxGame::soundTray)
      .field("ticks", &GxGame::ticks)
      .field("filtersEnabled", &GxGame::filtersEnabled)
      .field("_gameJustStarted", &GxGame::_gameJustStarted)
      .field("_initialState", &GxGame::_initialState)
      .field("_state", &GxGame::_state)
      .field("_total", &GxGame::_total)
      .field("_startTime", &GxGame::_startTime)
      .field("_accumulator", &GxGame::_accumulator)
      .field("_elapsedMS", &GxGame::_elapsedMS)
      .field("_stepMS", &GxGame::_stepMS)
      .field("_stepSeconds", &GxGame::_stepSeconds)
      .field("_maxAccumulation", &GxGame::_maxAccumulation)
      .field("_lostFocus", &GxGame::_lostFocus)
      .field("_filters", &GxGame::_filters)
      .field("_inputContainer", &GxGame::_inputContainer)
      .field("_customSoundTray", &GxGame::_customSoundTray)
      .field("_skipSplash", &GxGame::_skipSplash)
      .field("_startFullscreen", &GxGame::_startFullscreen)
      .field("_requestedState", &GxGame::_requestedState)
      .field("_resetGame", &GxGame::_resetGame)
      .field("getTimer", &GxGame::getTimer)
      .method("create", &GxGame::create)
      .method("onEnterFrame", &GxGame::onEnterFrame)
      .method("step", &GxGame::step)
      .method("update", &GxGame::update)
      .method("updateElapsed", &GxGame::updateElapsed)
      .method("updateInput", &GxGame::updateInput)
      .method("draw", &GxGame::draw)
      .method("switchState", &GxGame::switchState)
      .method("resetGame", &GxGame::resetGame)
      .method("gameStart", &GxGame::gameStart)
      .method("onFocus", &GxGame::onFocus)
      .method("onFocusLost", &GxGame::onFocusLost)
      .method("onResize", &GxGame::onResize)
      .method("resizeGame", &GxGame::resizeGame)
      .method("getTicks", &GxGame::getTicks)
      .method("setFilters", &GxGame::setFilters)
      .method("handleReplayRequests", &GxGame::handleReplayRequests)
      .constructor<int32_t, int32_t, rt::Value, double, int32_t, int32_t, bool, bool>(
          {0, 0, rt::Value(), 1.0, 60, 60, false, false});
}

}  // namespace gx
