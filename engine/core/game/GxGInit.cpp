// The facade's operations that make, reset or replace the front ends of
// every layer, or reach into the game object's loop, and its record by name.
#include <cstdlib>

#include "engine/core/game/GxGame.h"
#include "engine/core/GxG.h"
#include "engine/core/GxVersion.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/BitmapLogFrontEnd.h"
#include "engine/debug/ConsoleFrontEnd.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/WatchFrontEnd.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouchManager.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/math/GxRandom.h"
#include "engine/math/GxRect.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "engine/util/GxStringUtil.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {

// |v| without overflow: the most negative int keeps its bit pattern.
int32_t absInt(int32_t v) { return v < 0 ? rt::wrapNeg(v) : v; }

// Frame rates below 1 would make the step or the accumulator cap unbounded.
double atLeastOne(double rate) { return rate < 1 ? 1 : rate; }

// The facade holds the game object as the lower layers see it; the frame
// rate setters reach the loop's own fields.
GxGame& theGame() { return static_cast<GxGame&>(*GxG::game); }

// Without a game or a stage the rate is not passed on; drawFramerate still keeps it.
void setStageFrameRate(double rate) {
  if (GxG::game && GxG::game->get_stage()) GxG::game->get_stage()->set_frameRate(rate);
}

}  // namespace

void GxG::initStatics() {
  // signals marks the statics as ready. It is created last below, so when it is set everything
  // before it has been made, and a second call changes nothing.
  if (signals) return;
  timeScale = 1.0;
  autoPause = true;
  fixedTimestep = true;
  worldDivisions = 6;
  VERSION = rt::New<GxVersion>(4, 9, 0);
  elapsed = 0;
  maxElapsed = 0.1;
  scaleMode = rt::New<RatioScaleMode>(false);
  worldBounds = GxRect::get();
  save = rt::New<GxSave>();
  random = rt::New<GxRandom>();
  swipes.clear();
  inputs = rt::New<InputFrontEnd>();
  console = rt::New<ConsoleFrontEnd>();
  log = rt::New<LogFrontEnd>();
  bitmapLog = rt::New<BitmapLogFrontEnd>();
  watch = rt::New<WatchFrontEnd>();
  debugger = rt::New<DebuggerFrontEnd>();
  // The string helper keeps a pointer into the debugger object, so the debugger must be made first
  // and must outlive that pointer.
  GxStringUtil::setPrecisionSource(&debugger->precision);
  bitmap = rt::New<BitmapFrontEnd>();
  cameras = rt::New<CameraFrontEnd>();
  initialZoom = 0;
  initialWidth = 0;
  initialHeight = 0;
  signals = rt::New<SignalFrontEnd>();
}

void GxG::resetStatics() {
  // The plugins first: their managers are registered on the old signals.
  if (plugins) {
    for (const auto& p : plugins->list)
      if (p) p->destroy();
  }
  if (save) save->destroy();
  // This pointer leads into the debugger, so it is cleared before the debugger is released further
  // down.
  GxStringUtil::setPrecisionSource(nullptr);
  plugins = nullptr;
  vcr = nullptr;
  sound = nullptr;
  mouse = nullptr;
  keys = nullptr;
  touches = nullptr;
  gamepads = nullptr;
  camera = nullptr;
  game = nullptr;
  VERSION = nullptr;
  updateFramerate = drawFramerate = 0;
  renderMethod = GxRenderMethod::DRAW_TILES;
  renderBlit = renderTile = false;
  width = height = 0;
  scaleMode = nullptr;
  worldBounds = nullptr;
  save = nullptr;
  random = nullptr;
  swipes.clear();
  inputs = nullptr;
  console = nullptr;
  log = nullptr;
  bitmapLog = nullptr;
  watch = nullptr;
  debugger = nullptr;
  bitmap = nullptr;
  cameras = nullptr;
  // initStatics() returns at once while signals is set. Without this line the front ends cleared
  // above would stay null.
  signals = nullptr;
  initStatics();
}

// Binds the facade to a game and makes what initStatics() leaves out: the input managers, plugins,
// recorder front end and sound. It relies on initStatics() having run, because it uses scaleMode,
// inputs and save without checking them.
void GxG::init(const rt::Ref<GxGameBase>& gameObject, int32_t w, int32_t h, double zoom) {
  game = gameObject;
  // A negative size counts by its magnitude, so -320 becomes 320.
  width = absInt(w);
  height = absInt(h);
  initRenderMethod();
  initialWidth = width;
  initialHeight = height;
  GxCamera::defaultZoom = zoom;
  initialZoom = zoom;
  rt::Ref<platform::Stage> stage = get_stage();
  // The ratio scale mode divides by the facade's width and height, so both are set before the
  // measuring. Without a stage the window counts as 0 by 0.
  scaleMode->onMeasure(stage ? stage->get_stageWidth() : 0, stage ? stage->get_stageHeight() : 0);
  // The order of these calls becomes the update order: keyboard, mouse, touch, gamepads.
  keys = inputs->add(rt::New<GxKeyboard>());
  // With no mouse yet, add() lists the new one and set_mouse() merely records it, since its own
  // add() is refused by class name. With an earlier mouse still listed, this add() is refused
  // instead, and set_mouse() swaps the new one in and destroys the old.
  set_mouse(inputs->add(rt::New<GxMouse>(rt::Ref<platform::DisplayObjectContainer>(game->_inputContainer))));
  touches = inputs->add(rt::New<GxTouchManager>());
  gamepads = inputs->add(rt::New<GxGamepadManager>());
  save->bind(rt::Value("gx"));
  // The plugin managers register on the signals, so signals must exist before this point.
  plugins = rt::New<PluginFrontEnd>();
  vcr = rt::New<VCRFrontEnd>();
  sound = rt::New<SoundFrontEnd>();
}

// Restores settings on the existing objects instead of making new ones, so references to the front
// ends stay valid. The logical size, scale mode, plugins and signals are left alone. sound is made
// in init(), so that must have run first.
void GxG::reset() {
  random->resetInitialSeed();
  bitmap->reset();
  inputs->reset();
  sound->destroy(true);
  elapsed = 0;
  timeScale = 1.0;
  maxElapsed = 0.1;
  autoPause = true;
  fixedTimestep = true;
  // The world reaches 10 pixels beyond the game on every side: at width 640 it runs from -10 to
  // 650, which is 660 wide. The rectangle is changed in place, so holders of it see the new
  // bounds.
  worldBounds->x = -10;
  worldBounds->y = -10;
  worldBounds->width = width + 20.0;
  worldBounds->height = height + 20.0;
  worldDivisions = 6;
}

// Needs a game object, because the loop's step length is stored there. 60 gives a step of about
// 16.67 ms, and 0 is treated as 1, giving 1000 ms.
int32_t GxG::set_updateFramerate(int32_t framerate) {
  updateFramerate = framerate;
  // Converting to double before taking the magnitude keeps the most negative int from overflowing.
  double rate = atLeastOne(std::abs(double(framerate)));
  GxGame& g = theGame();
  g._stepMS = std::abs(1000.0 / rate);
  g._stepSeconds = g._stepMS / 1000;
  // The cap has to hold at least one whole step. It is only raised here, so a faster rate set
  // later does not lower it again.
  if (g._stepMS > g._maxAccumulation) g._maxAccumulation = g._stepMS;
  return framerate;
}

int32_t GxG::set_drawFramerate(int32_t framerate) {
  // The stored rate is at least 1: -30 becomes 30 and 0 becomes 1. The most negative int stays
  // negative in absInt() and so also ends as 1. The caller gets back the number it passed, not the
  // stored one.
  drawFramerate = absInt(framerate) < 1 ? 1 : absInt(framerate);
  setStageFrameRate(drawFramerate);
  GxGame& g = theGame();
  // The cap is two drawn frames less 1 ms, about 32.33 ms at 60. If updates run at 20 per second,
  // the 50 ms step is longer and becomes the cap.
  g._maxAccumulation = 2000.0 / drawFramerate - 1;
  if (g._stepMS > g._maxAccumulation) g._maxAccumulation = g._stepMS;
  return framerate;
}

rt::Ref<BaseScaleMode> GxG::set_scaleMode(const rt::Ref<BaseScaleMode>& mode) {
  scaleMode = mode;
  // A running game is laid out again at once with the new mode. Before there is a game the mode is
  // only stored, and init() measures with it.
  if (game) theGame().onResize(rt::Value());
  return mode;
}

// Returns the mouse in use afterwards, which is the old one when the swap did not happen.
rt::Ref<GxMouse> GxG::set_mouse(const rt::Ref<GxMouse>& newMouse) {
  if (!mouse) {
    mouse = inputs->add(newMouse);
    return mouse;
  }
  rt::Ref<GxMouse> old = mouse;
  rt::Ref<IGxInputManager> replaced = inputs->replace(old, newMouse);
  // If the old mouse is not in the input list, it stays current and the new one is not installed.
  if (!replaced) return old;
  mouse = newMouse;
  // The old mouse is destroyed only after the list and the facade have let go of it, so neither
  // refers to a destroyed mouse. The local reference keeps it alive until then.
  old->destroy();
  return newMouse;
}

GX_DEFINE_CLASS(GxG, "gx.GxG") {
  // Fields registered with a second function are written by name through that setter, so the loop
  // timing, layout or input list follows. The other fields are registered without one.
  c.staticField("autoPause", &GxG::autoPause)
      .staticField("fixedTimestep", &GxG::fixedTimestep)
      .staticField("timeScale", &GxG::timeScale)
      .staticField("worldDivisions", &GxG::worldDivisions)
      .staticField("camera", &GxG::camera)
      .staticField("VERSION", &GxG::VERSION)
      .staticField("game", &GxG::game)
      .staticField("updateFramerate", &GxG::updateFramerate, &GxG::set_updateFramerate)
      .staticField("drawFramerate", &GxG::drawFramerate, &GxG::set_drawFramerate)
      .staticField("renderMethod", &GxG::renderMethod)
      .staticField("renderBlit", &GxG::renderBlit)
      .staticField("renderTile", &GxG::renderTile)
      .staticField("elapsed", &GxG::elapsed)
      .staticField("maxElapsed", &GxG::maxElapsed)
      .staticField("width", &GxG::width)
      .staticField("height", &GxG::height)
      .staticField("scaleMode", &GxG::scaleMode, &GxG::set_scaleMode)
      .staticField("worldBounds", &GxG::worldBounds)
      .staticField("save", &GxG::save)
      .staticField("random", &GxG::random)
      .staticField("mouse", &GxG::mouse, &GxG::set_mouse)
      .staticField("touches", &GxG::touches)
      .staticField("swipes", &GxG::swipes)
      .staticField("keys", &GxG::keys)
      .staticField("gamepads", &GxG::gamepads)
      .staticField("inputs", &GxG::inputs)
      .staticField("console", &GxG::console)
      .staticField("log", &GxG::log)
      .staticField("bitmapLog", &GxG::bitmapLog)
      .staticField("watch", &GxG::watch)
      .staticField("debugger", &GxG::debugger)
      .staticField("vcr", &GxG::vcr)
      .staticField("bitmap", &GxG::bitmap)
      .staticField("cameras", &GxG::cameras)
      .staticField("plugins", &GxG::plugins)
      .staticField("initialWidth", &GxG::initialWidth)
      .staticField("initialHeight", &GxG::initialHeight)
      .staticField("initialZoom", &GxG::initialZoom)
      .staticField("sound", &GxG::sound)
      .staticField("signals", &GxG::signals)
      .staticProperty("fullscreen", &GxG::get_fullscreen, &GxG::set_fullscreen)
      .staticProperty("stage", &GxG::get_stage)
      .staticProperty("state", &GxG::get_state)
      .staticProperty("onMobile", &GxG::get_onMobile)
      .staticMethod("resizeGame", &GxG::resizeGame)
      .staticMethod("resizeWindow", &GxG::resizeWindow)
      .staticMethod("resetGame", &GxG::resetGame)
      .staticMethod("switchState", &GxG::switchState)
      .staticMethod("resetState", &GxG::resetState)
      .staticMethod("overlap", &GxG::overlap)
      .staticMethod("pixelPerfectOverlap", &GxG::pixelPerfectOverlap, {rt::Value(), rt::Value(), 255})
      .staticMethod("collide", &GxG::collide)
      .staticMethod("addChildBelowMouse", &GxG::addChildBelowMouse, {rt::Value(), 0})
      .staticMethod("removeChild", &GxG::removeChild)
      .staticMethod("addPostProcess", &GxG::addPostProcess)
      .staticMethod("removePostProcess", &GxG::removePostProcess)
      .staticMethod("openURL", &GxG::openURL, {rt::Value(), std::string("_blank")})
      .staticMethod("init", &GxG::init)
      .staticMethod("initRenderMethod", &GxG::initRenderMethod)
      .staticMethod("reset", &GxG::reset)
      .staticMethod("set_scaleMode", &GxG::set_scaleMode)
      .staticMethod("set_mouse", &GxG::set_mouse)
      .staticMethod("set_updateFramerate", &GxG::set_updateFramerate)
      .staticMethod("set_drawFramerate", &GxG::set_drawFramerate)
      .staticMethod("get_fullscreen", &GxG::get_fullscreen)
      .staticMethod("set_fullscreen", &GxG::set_fullscreen)
      .staticMethod("get_stage", &GxG::get_stage)
      .staticMethod("get_state", &GxG::get_state)
      .staticMethod("get_onMobile", &GxG::get_onMobile);
}

}  // namespace gx
