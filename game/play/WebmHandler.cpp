/*
 * Drives one background video: `source` stores the path, `makePlayer` builds the reader and player
 * from it, and the control methods pass calls on to that player. Four player events come back
 * through the `heard` methods and set the flags `played`, `ended`, `stopped` and `restarted`, so
 * these follow what the player reports and not the request. `paused` is different: it is set here,
 * directly by the pause methods.
 */
#include "game/play/WebmHandler.h"

#include "game/play/GlobalVideo.h"
#include "runtime/Diagnostics.h"

namespace game {

void WebmHandler::source(const rt::Value& path) {
  if (path.isString() && !path.asString().empty()) vidPath = path.asString();
}

// Needs `source` to have run, as the path is read here. `initialized` is set last, so if binding
// the file raises on a first call, `play`, `stop` and `restart` keep doing nothing.
void WebmHandler::makePlayer() {
  io = rt::New<platform::WebmIoFile>(vidPath);
  webm_ = rt::New<platform::WebmPlayer>();
  webm_->bind(io, false);
  // The player holds these; they must not hold the handler that owns it.
  webm_->addEventListener(platform::WebmPlayer::PLAY, rt::bindWeak(this, &WebmHandler::heardPlay));
  webm_->addEventListener(platform::WebmPlayer::COMPLETE, rt::bindWeak(this, &WebmHandler::heardComplete));
  webm_->addEventListener(platform::WebmPlayer::STOP, rt::bindWeak(this, &WebmHandler::heardStop));
  webm_->addEventListener(platform::WebmPlayer::RESTART, rt::bindWeak(this, &WebmHandler::heardRestart));
  webm_->visible = false;
  initialized = true;
}

// Puts a new file under the existing player, which keeps its listeners. No flag is reset here, so
// `ended` or `played` from the previous video stay set.
void WebmHandler::updatePlayer() {
  if (!webm_) return;
  io = rt::New<platform::WebmIoFile>(vidPath);
  webm_->bind(io, false);
}

// Does not set `played` itself; that happens when the player's PLAY event arrives.
void WebmHandler::play() {
  if (initialized) webm_->play();
}

void WebmHandler::stop() {
  if (initialized) webm_->stop();
}

void WebmHandler::restart() {
  if (initialized) webm_->restart();
}

void WebmHandler::update(double) {
  if (!webm_) return;
  webm_->x = GlobalVideo::calc(0).asNumber();
  webm_->y = GlobalVideo::calc(1).asNumber();
  webm_->set_width(GlobalVideo::calc(2).asNumber());
  webm_->set_height(GlobalVideo::calc(3).asNumber());
}

void WebmHandler::pause() {
  if (!webm_) return;
  webm_->changePlaying(false);
  paused = true;
}

void WebmHandler::resume() {
  if (!webm_) return;
  webm_->changePlaying(true);
  paused = false;
}

void WebmHandler::togglePause() {
  if (!webm_) return;
  // The old flag is passed before it flips: when paused, `changePlaying(true)` runs and `paused`
  // becomes false; when playing, `changePlaying(false)` runs and it becomes true.
  webm_->changePlaying(paused);
  paused = !paused;
}

// Unlike `resume`, this calls the player's `removePause` and not `changePlaying(true)`.
void WebmHandler::clearPause() {
  if (!webm_) return;
  paused = false;
  webm_->removePause();
}

// Reached from the COMPLETE event through `heardComplete`. The flag stays set until a caller
// clears it by name.
void WebmHandler::onEnd() {
  GX_TRACE("IT ENDED!");
  ended = true;
}

void WebmHandler::alpha() {
  if (webm_) webm_->set_alpha(GlobalVideo::daAlpha1);
}

void WebmHandler::unalpha() {
  if (webm_) webm_->set_alpha(GlobalVideo::daAlpha2);
}

// Changes visibility alone; playback and the flags go on as before.
void WebmHandler::hide() {
  if (webm_) webm_->visible = false;
}

void WebmHandler::show() {
  if (webm_) webm_->visible = true;
}

GX_DEFINE_CLASS(WebmHandler, "game.video.WebmHandler") {
  c.field("webm", &WebmHandler::webm_)
      .field("vidPath", &WebmHandler::vidPath)
      .field("io", &WebmHandler::io)
      .field("initialized", &WebmHandler::initialized)
      .method("source", &WebmHandler::source)
      .method("makePlayer", &WebmHandler::makePlayer)
      .method("updatePlayer", &WebmHandler::updatePlayer)
      .method("play", &WebmHandler::play)
      .method("stop", &WebmHandler::stop)
      .method("restart", &WebmHandler::restart)
      .method("update", &WebmHandler::update)
      .field("stopped", &WebmHandler::stopped)
      .field("restarted", &WebmHandler::restarted)
      .field("played", &WebmHandler::played)
      .field("ended", &WebmHandler::ended)
      .field("paused", &WebmHandler::paused)
      .method("pause", &WebmHandler::pause)
      .method("resume", &WebmHandler::resume)
      .method("togglePause", &WebmHandler::togglePause)
      .method("clearPause", &WebmHandler::clearPause)
      .method("onStop", &WebmHandler::onStop)
      .method("onRestart", &WebmHandler::onRestart)
      .method("onPlay", &WebmHandler::onPlay)
      .method("onEnd", &WebmHandler::onEnd)
      .method("alpha", &WebmHandler::alpha)
      .method("unalpha", &WebmHandler::unalpha)
      .method("hide", &WebmHandler::hide)
      .method("show", &WebmHandler::show)
      .constructor<>();
}

}  // namespace game
