#pragma once
// The file name of a replay: "replay-" + the song name + "-time" + the save
// time in ms + ".tolvaReplay". The song name comes from a chart, which may
// come from anyone, so it is made safe for a file name first: "/", "\", ":",
// "?", "*", "<", ">", "|", the double quote and control characters become
// "-", and it is cut to 150 bytes at a code-point boundary. Spaces and case
// stay.
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

inline constexpr size_t kMaxSongNameBytes = 150;

std::string fileNameSafeSongName(std::string_view songName);
std::string replayFileName(std::string_view songName, double saveTimeMs);

}  // namespace game
