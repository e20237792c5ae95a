#include "game/data/ConvertScore.h"

#include "game/data/Conductor.h"
#include "game/data/Ratings.h"

namespace game {

int32_t ConvertScore::convertScore(double noteDiff) {
  const std::string name = Ratings::CalculateRating(noteDiff, Conductor::DEFAULT_SAFE_ZONE);
  if (name == Ratings::SICK) return 350;
  if (name == Ratings::GOOD) return 200;
  if (name == Ratings::SHIT) return -300;
  return 0;
}

GX_DEFINE_CLASS(ConvertScore, "game.data.ConvertScore") {
  c.staticMethod("convertScore", &ConvertScore::convertScore);
}

}  // namespace game
