#pragma once
// The stream-video control object: the same control surface as WebmHandler,
// written over a stream and a video display object. Nothing in the game
// makes one (every background video is a WebM), and this platform plays no
// stream: `init2` opens nothing, `play` only writes its line, and the video
// object, made by `init1`, never receives a picture. The flags behave as the
// WebM handler's do, so a caller that reaches it through
// `GlobalVideo.getVid()` by member name sees the same names.
#include <string>

#include "platform/display/Bitmap.h"
#include "runtime/ClassBuilder.h"

namespace game {

class VideoHandler : public rt::Object {
  GX_CLASS(VideoHandler, rt::Object)
 public:
  void construct() {}
  // Keeps the path when it is neither null nor empty.
  void source(const rt::Value& path);
  // Makes the hidden video object; the handler is not ready until a stream
  // reports its size.
  void init1();
  // Would connect and open the stream: there is none on this platform.
  void init2() {}
  // The stream's size is known: the video object takes the game's size.
  void client_onMetaData();
  void netStream_onAsyncError();
  void netConnection_onNetStatus(const std::string& code);
  void play();
  void restart();
  // Places the video object in the window's letterbox (the time is not used).
  void update(double elapsed);
  void stop();
  void onStop();
  void onRestart() { restarted = true; }
  void onPlay(const std::string& code);
  void onEnd(const std::string& code);
  void pause() { paused = true; }
  void resume() { paused = false; }
  void togglePause() { paused = !paused; }
  void clearPause() { paused = false; }
  void alpha();
  void unalpha();
  void hide();
  void show();

 private:
  // No stream class exists on this platform: this stays null.
  rt::Ref<rt::Object> netStream;
  rt::Ref<platform::Bitmap> video;
  bool isReady = false;
  bool addOverlay = false;
  std::string vidPath;
  // Set by a caller that stops the stream itself: `stop` and `onStop` then
  // leave `stopped` alone.
  bool ignoreShit = false;
  bool stopped = false;
  bool restarted = false;
  bool played = false;
  bool ended = false;
  bool paused = false;
};

}  // namespace game
