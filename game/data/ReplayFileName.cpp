/*
 * Builds the name in one pass: the song name is decoded a code point at a time, each is kept or
 * replaced, and the result is set between the fixed parts and the time.
 */
#include "game/data/ReplayFileName.h"

#include <cmath>

#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

bool unsafeInFileName(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // control characters, C0 and C1
  switch (c) {
    case '/': case '\\': case ':': case '?': case '*': case '<': case '>': case '|': case '"': return true;
    default: return false;
  }
}

}  // namespace

std::string fileNameSafeSongName(std::string_view songName) {
  std::string safe;
  size_t pos = 0;
  while (pos < songName.size()) {
    const char32_t c = rt::utf8::decode(songName, pos);
    std::string piece = unsafeInFileName(c) ? std::string("-") : rt::utf8::fromCodePoint(c);
    // Tested before the append, so a code point goes in whole or not at all: at 149 bytes, a
    // two-byte character ends the name at 149.
    if (safe.size() + piece.size() > kMaxSongNameBytes) break;
    safe += piece;
  }
  return safe;
}

std::string replayFileName(std::string_view songName, double saveTimeMs) {
  return "replay-" + fileNameSafeSongName(songName) + "-time" + rt::numberToString(std::floor(saveTimeMs)) +
         ".tolvaReplay";
}

}  // namespace game
