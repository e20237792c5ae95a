#pragma once
// One input as the content of a save file, taken through the save slot's
// whole load path: binding the slot reads the file, refuses what does not
// decode and moves it aside. What must hold: binding never raises; a refused
// file is moved to "<file>.bad" byte for byte with one diagnostic line and
// the slot starts empty; an accepted file stays as it was, the slot flushes,
// and the file it writes loads in the next run and writes the same text again.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkSaveSlot(std::string_view content);

}  // namespace gxfuzz
