#include "game/play/BackgroundGirls.h"

namespace game {

void BackgroundGirls::construct(double x, double y) { gx::GxSprite::construct(x, y); }

void BackgroundGirls::getScared() { isPissed = false; }

void BackgroundGirls::dance() {}

GX_DEFINE_CLASS(BackgroundGirls, "game.play.BackgroundGirls") { c.field("isPissed", &BackgroundGirls::isPissed).method("getScared", &BackgroundGirls::getScared).method("dance", &BackgroundGirls::dance); }

}  // namespace game
