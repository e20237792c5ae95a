#include "game/play/Boyfriend.h"

namespace game {

void Boyfriend::construct(double x, double y, std::string character) {
  Character::construct(x, y, std::move(character), true);
}

GX_DEFINE_CLASS(Boyfriend, "game.play.Boyfriend") {}

}  // namespace game
