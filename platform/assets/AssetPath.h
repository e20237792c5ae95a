#pragma once
// The asset layer's path rules: how a manifest's file paths are cleaned
// before a library reads them, and how an asset id names its library.
#include <string>

namespace platform {

struct AssetPath {
  // Backslashes become "/"; doubled slashes collapse to one, except the two
  // after a web scheme's colon ("http://"); a path that holds "./" loses its
  // "." segments (a leading one stays) and each ".." removes the segment
  // before it.
  static std::string normalize(const std::string& path);

  // An id split at its first ":": the library (none or empty: "default")
  // and the name within it.
  struct Split {
    std::string library;
    std::string name;
  };
  static Split split(const std::string& id);
};

}  // namespace platform
