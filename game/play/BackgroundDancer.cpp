#include "game/play/BackgroundDancer.h"

namespace game {

void BackgroundDancer::construct(double x, double y) { gx::GxSprite::construct(x, y); }

void BackgroundDancer::dance() { danceDir = !danceDir; }

GX_DEFINE_CLASS(BackgroundDancer, "game.play.BackgroundDancer") { c.field("danceDir", &BackgroundDancer::danceDir).method("dance", &BackgroundDancer::dance); }

}  // namespace game
