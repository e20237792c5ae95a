#pragma once
// Stand-in for the background video player until the video module exists:
// it keeps the path it is given, makes a small blank picture for the video
// sprite and a display object for the player, and records every call made
// on it by name (tests read `calls`). WebmPlayer carries the player kit's
// one setting the play state writes.
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"

namespace game {

class WebmPlayer : public rt::Object {
  GX_CLASS(WebmPlayer, rt::Object)
 public:
  static int32_t SKIP_STEP_LIMIT;  // decoding steps the player may skip
};

class WebmHandler : public rt::Object {
  GX_CLASS(WebmHandler, rt::Object)
 public:
  std::string videoPath;
  rt::Ref<platform::DisplayObject> webm;     // the player's display object
  rt::Ref<platform::BitmapData> bitmapData;  // its current picture
  std::vector<std::string> calls;

  void construct() {}
  // Keeps the path when it is neither absent nor empty.
  void source(const rt::Value& path);
  void makePlayer();
  void clearPause();
  void updatePlayer();
  void show();
  void hide();
  void restart();
  void play();
  void pause();
  void resume();
};

}  // namespace game
