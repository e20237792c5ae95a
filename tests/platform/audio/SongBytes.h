#pragma once
// A generated song's instrumental from the game's content (72 s of stereo at
// 44.1 kHz, kept encoded when loaded), read from the project folder (the
// tests' working directory).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace gxtest {

inline constexpr const char* kSongPath = "assets/songs/blammed/Inst.ogg";

inline std::vector<uint8_t> songBytes() {
  std::ifstream in(kSongPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace gxtest
