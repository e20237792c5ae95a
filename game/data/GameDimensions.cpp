/*
 * Exposes the two compile-time size constants by name, through getters without setters.
 */
#include "game/data/GameDimensions.h"

namespace game {

GX_DEFINE_CLASS(GameDimensions, "game.data.GameDimensions") {
  c.staticGetter("width", [] { return GameDimensions::width; }).staticGetter("height", [] {
    return GameDimensions::height;
  });
}

}  // namespace game
