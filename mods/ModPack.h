#pragma once
// A parsed mod pack file: the folder names it stands for and the version
// pattern wanted of each (same length).
#include <string>
#include <vector>

namespace mods {

struct ModPack {
  std::vector<std::string> mods;
  std::vector<std::string> versions;
};

}  // namespace mods
