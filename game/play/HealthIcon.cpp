#include "game/play/HealthIcon.h"

namespace game {

void HealthIcon::construct(std::string name, bool player) {
  gx::GxSprite::construct();
  character = std::move(name);
  isPlayer = player;
}

GX_DEFINE_CLASS(HealthIcon, "game.play.HealthIcon") {
  c.field("character", &HealthIcon::character).field("isPlayer", &HealthIcon::isPlayer).field("sprTracker", &HealthIcon::sprTracker);
}

}  // namespace game
