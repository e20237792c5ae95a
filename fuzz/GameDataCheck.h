#pragma once
// What the game data fuzz checks share: the modules booted once, the game
// data back at its start-up values before each input, diagnostics silenced
// while it runs, and anything that escapes the check reported as a problem.
#include <functional>
#include <string>

namespace gxfuzz {

// The check's own answer (empty when every property holds), or
// "raised: " + the text of what escaped it.
std::string runGameDataCheck(const std::function<std::string()>& check);

}  // namespace gxfuzz
