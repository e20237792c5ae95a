/*
 * Neither typed reader keeps a value: each call resolves the class and reads the static again, so
 * callers see it as it stands.
 */
#include "game/data/PlayStateStatics.h"

#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace game {

rt::Value playStateStatic(std::string_view name) {
  return rt::getStatic(rt::resolveClass("game.play.PlayState"), name);
}

int32_t playStateCount(std::string_view name) { return rt::valueToInt(playStateStatic(name)); }

bool playStateFlag(std::string_view name) { return rt::fromValue<bool>(playStateStatic(name)); }

}  // namespace game
