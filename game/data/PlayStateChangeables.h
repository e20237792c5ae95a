#pragma once
// The settings the play state copies into statics for the length of one song
// (from "downscroll", "frames", "scrollSpeed", "botplay" and "optimize"),
// where a replay being played back overrides them. They keep their last
// values after the song.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class PlayStateChangeables : public rt::Object {
  GX_CLASS(PlayStateChangeables, rt::Object)
 public:

 public:
  static bool useDownscroll;
  static int32_t safeFrames;
  static double scrollSpeed;
  static bool botPlay;
  static bool Optimize;

  // The start-up values (tests).
  static void resetStatics();
};

}  // namespace game
