/*
 * Starts the game as soon as the sprite has a stage: straight from construct when there is one,
 * otherwise from a listener that waits for it. Both roads meet in init, which checks the stage and
 * hands over to setupGame for the sizes, the game object and the frame counter. The frame-rate
 * calls act on the display root's stage, and the counter calls do nothing until setupGame has made
 * the counter.
 */
#include "app/entry/Main.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "game/screens/Caching.h"
#include "runtime/Reflect.h"
#include "engine/util/GxSave.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"

namespace app {

bool Main::watermarks = true;

void Main::construct() {
  platform::Sprite::construct();
  if (get_stage()) {
    init();
    return;
  }
  addedListener_ = rt::fn([this](rt::Args) {
    init();
    return rt::Value();
  });
  addEventListener(platform::Event::ADDED_TO_STAGE, addedListener_);
}

rt::Ref<Main> Main::main() {
  auto m = rt::New<Main>();
  platform::Lib::get_current()->addChild(m);
  return m;
}

void Main::init() {
  // An "addedToStage" that comes while still off the stage (a document class
  // made in a container not yet shown) waits for the real one.
  if (!get_stage()) return;
  // Removed before the game is built, so that putting the sprite on the stage again cannot build a
  // second game.
  if (addedListener_) {
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedListener_);
    addedListener_ = nullptr;
  }
  setupGame();
}

void Main::setupGame() {
  platform::Stage* stage = get_stage();
  const double stageWidth = stage->get_stageWidth(), stageHeight = stage->get_stageHeight();
  if (zoom == -1.0) {
    const double ratioX = stageWidth / gameWidth, ratioY = stageHeight / gameHeight;
    // The smaller ratio keeps the whole logical area in view, and the other side then grows to
    // fill the stage: 1920x1200 gives ratios 1.5 and 1.67, so zoom is 1.5 and the game becomes
    // 1280x800.
    zoom = std::min(ratioX, ratioY);
    gameWidth = int32_t(std::ceil(stageWidth / zoom));
    gameHeight = int32_t(std::ceil(stageHeight / zoom));
  }
  initialState = rt::classValueOf<game::Caching>();
  game = rt::New<gx::GxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                             startFullscreen);
  addChild(game);
  fpsCounter = rt::New<platform::FPS>(10, 3, 0xFFFFFF);
  addChild(fpsCounter);
  // The slot bound now is the engine's own; the game's settings bind later,
  // so the counter starts hidden unless something wrote "fps" here.
  bool shown = false;
  if (gx::GxG::save && gx::GxG::save->data) shown = gx::GxG::save->data->get("fps").asBool();
  fpsCounter->visible = shown;
}

// Without a stage the cap is dropped, not kept for later; an unchanged cap is not set again.
void Main::setFPSCap(double cap) {
  if (platform::Stage* stage = platform::Lib::get_stage().get(); stage && stage->get_frameRate() != cap)
    stage->set_frameRate(cap);
}

double Main::getFPSCap() {
  const auto& stage = platform::Lib::get_stage();
  return stage ? stage->get_frameRate() : 0;
}

double Main::getFPS() { return fpsCounter ? fpsCounter->currentFPS : 0; }

void Main::changeFPSColor(gx::GxColor color) {
  if (fpsCounter) fpsCounter->set_textColor(int32_t(color));
}

void Main::toggleFPS(bool visible) {
  if (fpsCounter) fpsCounter->visible = visible;
}

GX_DEFINE_CLASS(Main, "Main") {
  c.implements<game::IMain>()
      .staticField("watermarks", &Main::watermarks)
      .method("setFPSCap", &Main::setFPSCap)
      .method("getFPSCap", &Main::getFPSCap)
      .method("getFPS", &Main::getFPS)
      .method("changeFPSColor", &Main::changeFPSColor)
      .method("toggleFPS", &Main::toggleFPS);
}

}  // namespace app
