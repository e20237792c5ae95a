#pragma once
// Which game framework the mod loader's asset system serves.
#include <string>

namespace mods {

enum class Framework { NME, PLATKIT, STAGEKIT, HEAPS, KHA, CUSTOM, UNKNOWN };

std::string toString(Framework framework);

}  // namespace mods
