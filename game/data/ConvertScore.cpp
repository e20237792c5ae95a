/*
 * Turns a press's timing error into points by way of its rating; bad and miss share the 0 after
 * the switch, as would a rating without a case.
 */
#include "game/data/ConvertScore.h"

#include "game/data/Conductor.h"
#include "game/data/Ratings.h"

namespace game {

int32_t ConvertScore::convertScore(double noteDiff) {
  switch (Ratings::rate(noteDiff, Conductor::DEFAULT_SAFE_ZONE)) {
    case Rating::Sick: return 350;
    case Rating::Good: return 200;
    case Rating::Shit: return -300;
    case Rating::Bad:
    case Rating::Miss: break;
  }
  return 0;
}

GX_DEFINE_CLASS(ConvertScore, "game.data.ConvertScore") {
  c.staticMethod("convertScore", &ConvertScore::convertScore);
}

}  // namespace game
