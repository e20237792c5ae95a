// The background video a song's script can start: the player, its sprite
// behind the three characters, and the focus listeners that pause the song
// when the window loses focus while the video runs.
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/play/GlobalVideo.h"
#include "game/play/ByName.h"
#include "game/play/PlayState.h"
#include "game/play/WebmHandler.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

constexpr const char* PLACEHOLDER_VIDEO = "assets/videos/daWeirdVid/dontDelete.webm";
constexpr const char* PAUSE_CLASS = "game.screens.PauseSubState";
constexpr int32_t VIDEO_SKIP_LIMIT = 90;
constexpr double VIDEO_X = -470;
constexpr double VIDEO_Y = -30;
constexpr double VIDEO_SCALE = 1.2;

}  // namespace

// Sets up in a fixed order: focus listeners, handler with its player, GlobalVideo, then the
// sprite. The handler must have made its player before the sprite loads its graphic, because that
// graphic is the player's own bitmapData.
void PlayState::backgroundVideo(std::string source) {
  useVideo = true;
  listenToFocus();
  platform::WebmPlayer::SKIP_STEP_LIMIT = VIDEO_SKIP_LIMIT;
  rt::Ref<WebmHandler> handler = rt::New<WebmHandler>();
  webmHandler = handler;
  // The handler's player is made on the placeholder; the wanted source is set afterwards by name
  // through GlobalVideo, followed by updatePlayer when the global video is a webm.
  handler->source(rt::Value(PLACEHOLDER_VIDEO));
  handler->makePlayer();
  if (handler->webm) handler->webm->name = "WEBM SHIT";
  GlobalVideo::setWebm(handler);

  rt::Ref<rt::Object> video = GlobalVideo::get();
  callByName(video, "source", {rt::Value(source)});
  callByName(video, "clearPause");
  if (GlobalVideo::isWebm) callByName(video, "updatePlayer");
  callByName(video, "show");
  callByName(video, GlobalVideo::isWebm ? "restart" : "play");

  videoSprite = rt::New<gx::GxSprite>(VIDEO_X, VIDEO_Y);
  videoSprite->loadGraphic(rt::Value(handler->webm->bitmapData));
  // The scaled width is cut to whole pixels: 427 * 1.2 = 512.4 becomes 512.
  videoSprite->setGraphicSize(std::trunc(videoSprite->width * VIDEO_SCALE));

  // The characters leave empty slots; the video takes the girlfriend's, so
  // it draws before the three of them.
  remove(gf);
  remove(boyfriend);
  remove(dad);
  add(videoSprite);
  add(gf);
  add(boyfriend);
  add(dad);
  GX_TRACE("poggers");
  // A video set up before the song begins waits paused, and startSong resumes it through
  // GlobalVideo.
  if (songStarted) handler->resume();
  else handler->pause();
}

// Does nothing when already paused, so a second focus loss opens no second overlay. The flag is
// set before the overlay is made.
void PlayState::focusOut() {
  if (paused) return;
  // While a substate is open the play state stops updating but is still drawn beneath it.
  persistentUpdate = false;
  persistentDraw = true;
  paused = true;
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->pause();
  if (vocals) vocals->pause();
  const rt::Value pauseClass = rt::resolveClass(PAUSE_CLASS);
  // The song is already paused here; without the class or the boyfriend it stays paused with no
  // overlay.
  if (pauseClass.isNull() || !boyfriend) return;
  rt::Ref<gx::GxPoint> at = boyfriend->getScreenPosition();
  // The overlay's constructor gets the boyfriend's screen x and y, in that order.
  const rt::Value position[] = {rt::Value(at->x), rt::Value(at->y)};
  rt::Value overlay = rt::createInstance(pauseClass, rt::Args(position, 2));
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
}

void PlayState::listenToFocus() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  // One registration per state: a second video finds the listener set and adds nothing.
  if (!stage || focusOutListener) return;
  focusOutListener = rt::bindWeak(this, &PlayState::onFocusLost);
  focusInListener = rt::bindWeak(this, &PlayState::onFocusGained);
  stage->addEventListener(platform::Event::DEACTIVATE, focusOutListener);
  stage->addEventListener(platform::Event::ACTIVATE, focusInListener);
}

void PlayState::stopListeningToFocus() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  // Both listeners are set together, so testing one covers the pair.
  if (stage && focusOutListener) {
    stage->removeEventListener(platform::Event::DEACTIVATE, focusOutListener);
    stage->removeEventListener(platform::Event::ACTIVATE, focusInListener);
  }
  // Cleared even without a stage, which lets listenToFocus register again.
  focusOutListener = nullptr;
  focusInListener = nullptr;
}

void PlayState::onFocusLost(rt::Value) {
  if (!destroyed) focusOut();
}

void PlayState::onFocusGained(rt::Value) {
  if (!destroyed) focusIn();
}

}  // namespace game
