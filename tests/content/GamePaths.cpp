#include "tests/content/GamePaths.h"

#include "platform/assets/Assets.h"

namespace gxtest::content {

namespace {
std::string libraryPathForce(const std::string& file, const std::string& library) {
  return library + ":assets/" + library + "/" + file;
}
}  // namespace

std::string resolvePath(const std::string& file, const std::string& type, const Lookup& lookup) {
  if (lookup.library) {
    if (*lookup.library == "preload" || *lookup.library == "default") return "assets/" + file;
    return libraryPathForce(file, *lookup.library);
  }
  if (lookup.level) {
    for (const std::string& library : {*lookup.level, std::string("shared")}) {
      std::string id = libraryPathForce(file, library);
      if (platform::Assets::exists(id, type)) return id;
    }
  }
  return "assets/" + file;
}

}  // namespace gxtest::content
