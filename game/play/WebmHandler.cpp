#include "game/play/WebmHandler.h"

namespace game {

namespace {
constexpr int32_t PICTURE_WIDTH = 64;
constexpr int32_t PICTURE_HEIGHT = 36;
}  // namespace

int32_t WebmPlayer::SKIP_STEP_LIMIT = 0;

void WebmHandler::source(const rt::Value& path) {
  calls.push_back("source");
  if (path.isString() && !path.asString().empty()) videoPath = path.asString();
}

void WebmHandler::makePlayer() {
  calls.push_back("makePlayer");
  webm = rt::New<platform::DisplayObject>();
  webm->visible = false;
  bitmapData = rt::New<platform::BitmapData>(PICTURE_WIDTH, PICTURE_HEIGHT, true, int32_t(0xFF000000));
}

void WebmHandler::clearPause() { calls.push_back("clearPause"); }
void WebmHandler::updatePlayer() { calls.push_back("updatePlayer"); }
void WebmHandler::show() { calls.push_back("show"); }
void WebmHandler::hide() { calls.push_back("hide"); }
void WebmHandler::restart() { calls.push_back("restart"); }
void WebmHandler::play() { calls.push_back("play"); }
void WebmHandler::pause() { calls.push_back("pause"); }
void WebmHandler::resume() { calls.push_back("resume"); }

GX_DEFINE_CLASS(WebmPlayer, "game.video.WebmPlayer") { c.staticField("SKIP_STEP_LIMIT", &WebmPlayer::SKIP_STEP_LIMIT); }

GX_DEFINE_CLASS(WebmHandler, "game.video.WebmHandler") {
  c.field("webm", &WebmHandler::webm)
      .field("bitmapData", &WebmHandler::bitmapData)
      .method("source", &WebmHandler::source)
      .method("makePlayer", &WebmHandler::makePlayer)
      .method("clearPause", &WebmHandler::clearPause)
      .method("updatePlayer", &WebmHandler::updatePlayer)
      .method("show", &WebmHandler::show)
      .method("hide", &WebmHandler::hide)
      .method("restart", &WebmHandler::restart)
      .method("play", &WebmHandler::play)
      .method("pause", &WebmHandler::pause)
      .method("resume", &WebmHandler::resume)
      .constructor<>();
}

}  // namespace game
