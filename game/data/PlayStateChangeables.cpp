/*
 * Holds a few values as program-wide statics and registers them for reading and writing by name,
 * with no range check here.
 */
#include "game/data/PlayStateChangeables.h"

namespace game {

bool PlayStateChangeables::useDownscroll = false;
int32_t PlayStateChangeables::safeFrames = 0;
double PlayStateChangeables::scrollSpeed = 0;
bool PlayStateChangeables::botPlay = false;
bool PlayStateChangeables::Optimize = false;

// Repeats the initial values above; a static added there needs its line here too, or its value
// outlives a reset.
void PlayStateChangeables::resetStatics() {
  useDownscroll = false;
  safeFrames = 0;
  scrollSpeed = 0;
  botPlay = false;
  Optimize = false;
}

GX_DEFINE_CLASS(PlayStateChangeables, "game.data.PlayStateChangeables") {
  c.staticField("useDownscroll", &PlayStateChangeables::useDownscroll)
      .staticField("safeFrames", &PlayStateChangeables::safeFrames)
      .staticField("scrollSpeed", &PlayStateChangeables::scrollSpeed)
      .staticField("botPlay", &PlayStateChangeables::botPlay)
      .staticField("Optimize", &PlayStateChangeables::Optimize);
}

}  // namespace game
