/*
 * Keeps a path, a hidden bitmap and a set of playback flags for a video that shows no picture
 * here. `init1` makes the bitmap; until then the methods that place, fade, show or hide it do
 * nothing, while the flag methods work regardless. Position and size come from
 * `GlobalVideo::calc`, and opacity from that class's two alpha values.
 */
#include "game/play/VideoHandler.h"

#include "engine/core/GxG.h"
#include "game/play/GlobalVideo.h"
#include "platform/bitmap/BitmapData.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {
// The size a video object has before any stream tells it otherwise.
constexpr int32_t DEFAULT_VIDEO_WIDTH = 320;
constexpr int32_t DEFAULT_VIDEO_HEIGHT = 240;
}  // namespace

// A value that is not a string, or an empty one, leaves the earlier path in place, so `play` then
// still traces the old path.
void VideoHandler::source(const rt::Value& path) {
  if (path.isString() && !path.asString().empty()) vidPath = path.asString();
}

void VideoHandler::init1() {
  // A clear picture of the default size: the object has a size to scale,
  // and draws nothing.
  video = rt::New<platform::Bitmap>(
      rt::New<platform::BitmapData>(DEFAULT_VIDEO_WIDTH, DEFAULT_VIDEO_HEIGHT, true, 0));
  // Stays hidden until `show` is called.
  video->visible = false;
  isReady = false;
}

// Takes the game's size, not the stream's; the next `update` overwrites it with the letterbox
// size.
void VideoHandler::client_onMetaData() {
  if (!video) return;
  video->set_width(gx::GxG::width);
  video->set_height(gx::GxG::height);
}

void VideoHandler::netStream_onAsyncError() { GX_TRACE("Error loading video"); }

void VideoHandler::netConnection_onNetStatus(const std::string& code) { GX_TRACE(code); }

void VideoHandler::play() { GX_TRACE(vidPath); }

// Leaves `stopped`, `played` and `ended` as they were, so a caller that tests those still sees the
// earlier run.
void VideoHandler::restart() {
  play();
  restarted = true;
}

// `calc` is asked by index: 0 gives x, 1 gives y, 2 the width and 3 the height.
void VideoHandler::update(double) {
  if (!video) return;
  video->x = GlobalVideo::calc(0).asNumber();
  video->y = GlobalVideo::calc(1).asNumber();
  video->set_width(GlobalVideo::calc(2).asNumber());
  video->set_height(GlobalVideo::calc(3).asNumber());
}

void VideoHandler::stop() {
  if (!ignoreShit) stopped = true;
}

void VideoHandler::onStop() {
  if (!ignoreShit) stopped = true;
}

// Status codes are compared whole; one that differs from this string leaves the flag unchanged.
void VideoHandler::onPlay(const std::string& code) {
  if (code == "NetStream.Play.Start") played = true;
}

void VideoHandler::onEnd(const std::string& code) {
  if (code == "NetStream.Play.Complete") ended = true;
}

// Copies the alpha at the time of the call, so a later change of `daAlpha1` shows after another
// call.
void VideoHandler::alpha() {
  if (video) video->set_alpha(GlobalVideo::daAlpha1);
}

void VideoHandler::unalpha() {
  if (video) video->set_alpha(GlobalVideo::daAlpha2);
}

void VideoHandler::hide() {
  if (video) video->visible = false;
}

void VideoHandler::show() {
  if (video) video->visible = true;
}

GX_DEFINE_CLASS(VideoHandler, "game.video.VideoHandler") {
  using V = VideoHandler;
  // The strings are what callers use to reach members by name; they must survive a rename of the
  // C++ member.
  c.field("netStream", &V::netStream)
      .field("video", &V::video)
      .field("isReady", &V::isReady)
      .field("addOverlay", &V::addOverlay)
      .field("vidPath", &V::vidPath)
      .field("ignoreShit", &V::ignoreShit)
      .field("stopped", &V::stopped)
      .field("restarted", &V::restarted)
      .field("played", &V::played)
      .field("ended", &V::ended)
      .field("paused", &V::paused)
      .method("source", &V::source)
      .method("init1", &V::init1)
      .method("init2", &V::init2)
      .method("client_onMetaData", &V::client_onMetaData)
      .method("netStream_onAsyncError", &V::netStream_onAsyncError)
      .method("netConnection_onNetStatus", &V::netConnection_onNetStatus)
      .method("play", &V::play)
      .method("restart", &V::restart)
      .method("update", &V::update)
      .method("stop", &V::stop)
      .method("onStop", &V::onStop)
      .method("onRestart", &V::onRestart)
      .method("onPlay", &V::onPlay)
      .method("onEnd", &V::onEnd)
      .method("pause", &V::pause)
      .method("resume", &V::resume)
      .method("togglePause", &V::togglePause)
      .method("clearPause", &V::clearPause)
      .method("alpha", &V::alpha)
      .method("unalpha", &V::unalpha)
      .method("hide", &V::hide)
      .method("show", &V::show)
      .constructor<>();
}

}  // namespace game
