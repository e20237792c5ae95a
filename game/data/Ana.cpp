/*
 * Fills a key press from its arguments and registers its fields and constructor under the class
 * name.
 */
#include "game/data/Ana.h"

namespace game {

void Ana::construct(double time, rt::Ref<rt::Array> note, bool wasHit, std::string judge, int32_t lane) {
  hitTime_ = time;
  nearestNote_ = std::move(note);
  hit_ = wasHit;
  hitJudge_ = std::move(judge);
  key_ = lane;
}

GX_DEFINE_CLASS(Ana, "game.data.Ana") {
  // The constructor's type list has to match the parameters of construct in order.
  c.field("hitTime", &Ana::hitTime_)
      .field("nearestNote", &Ana::nearestNote_)
      .field("hit", &Ana::hit_)
      .field("hitJudge", &Ana::hitJudge_)
      .field("key", &Ana::key_)
      .constructor<double, rt::Ref<rt::Array>, bool, std::string, int32_t>();
}

}  // namespace game
