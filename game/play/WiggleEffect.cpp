#include "game/play/WiggleEffect.h"

namespace game {

GX_DEFINE_CLASS(WiggleEffect, "game.play.WiggleEffect") {
  c.field("time", &WiggleEffect::time).method("update", &WiggleEffect::update);
}

}  // namespace game
