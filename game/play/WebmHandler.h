#pragma once
// The control object of one background video: it owns the platform's
// player and file reader, forwards play, stop, restart and pause to the
// player and keeps the flags the rest of the game reads by name. The video's
// own sound is never played (the reader is bound with sound off).
//
// `play`, `stop` and `restart` do nothing before `makePlayer`; `pause`,
// `resume`, `togglePause`, `clearPause`, `update`, `alpha`, `unalpha`,
// `hide`, `show` (and `updatePlayer`) do nothing without a player. A file
// that cannot be opened or shown raises from `makePlayer` / `updatePlayer`.
#include <string>

#include "platform/video/WebmIoFile.h"
#include "platform/video/WebmPlayer.h"
#include "runtime/ClassBuilder.h"

namespace game {

class WebmHandler : public rt::Object {
  GX_CLASS(WebmHandler, rt::Object)
 public:
  rt::Ref<platform::WebmPlayer> webm;

  void construct() {}
  // Keeps the path when it is neither null nor empty.
  void source(const rt::Value& path);
  void makePlayer();
  void updatePlayer();
  void play();
  void stop();
  void restart();
  // Places the player in the window's letterbox (the time is not used).
  void update(double elapsed);
  void pause();
  void resume();
  void togglePause();
  void clearPause();
  void onStop() { stopped = true; }
  void onRestart() { restarted = true; }
  void onPlay() { played = true; }
  void onEnd();
  void alpha();
  void unalpha();
  void hide();
  void show();

 private:
  void bindPlayer();
  void heardPlay(rt::Value) { onPlay(); }
  void heardComplete(rt::Value) { onEnd(); }
  void heardStop(rt::Value) { onStop(); }
  void heardRestart(rt::Value) { onRestart(); }

  std::string vidPath;
  rt::Ref<platform::WebmIoFile> io;
  bool initialized = false;
  bool stopped = false;
  bool restarted = false;
  bool played = false;
  bool ended = false;
  bool paused = false;
};

}  // namespace game
