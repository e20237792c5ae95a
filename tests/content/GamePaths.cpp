#include "tests/content/GamePaths.h"

#include "game/data/Paths.h"

namespace gxtest::content {

std::string resolvePath(const std::string& file, const std::string& type, const Lookup& lookup) {
  // The current level is the screen's state while it reads; put it back so
  // one lookup does not leak into the next.
  const std::optional<std::string> before = game::Paths::get_currentLevel();
  game::Paths::set_currentLevel(lookup.level);
  std::string id = game::Paths::getPath(file, type, lookup.library);
  game::Paths::set_currentLevel(before);
  return id;
}

}  // namespace gxtest::content
