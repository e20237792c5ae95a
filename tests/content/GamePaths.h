#pragma once
// An asset key resolved as the game's reading code resolves it: through the
// game's Paths, with the library the code passes and the current level the
// screen has while it reads.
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
