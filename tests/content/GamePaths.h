#pragma once
// How the game turns an asset key into an asset id, for the checker: an
// explicit library wins; otherwise the current level's library, then
// "shared", each only when the asset exists there, then the default
// library's "assets/" path. This stands in for the game's own Paths while
// that class is being written; once it lands the checker calls it instead.
#include <optional>
#include <string>

namespace gxtest::content {

struct Lookup {
  std::optional<std::string> library;  // the library the reading code passes
  std::optional<std::string> level;    // the current level while it reads
};

// file: the path below the library folder ("images/x.png"); type: the kit's
// asset type the reader asks for.
std::string resolvePath(const std::string& file, const std::string& type, const Lookup& lookup);

}  // namespace gxtest::content
