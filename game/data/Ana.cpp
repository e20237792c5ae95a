#include "game/data/Ana.h"

namespace game {

void Ana::construct(double time, rt::Ref<rt::Array> note, bool wasHit, std::string judge, int32_t lane) {
  hitTime = time;
  nearestNote = std::move(note);
  hit = wasHit;
  hitJudge = std::move(judge);
  key = lane;
}

GX_DEFINE_CLASS(Ana, "game.data.Ana") {
  c.field("hitTime", &Ana::hitTime)
      .field("nearestNote", &Ana::nearestNote)
      .field("hit", &Ana::hit)
      .field("hitJudge", &Ana::hitJudge)
      .field("key", &Ana::key)
      .constructor<double, rt::Ref<rt::Array>, bool, std::string, int32_t>();
}

}  // namespace game
