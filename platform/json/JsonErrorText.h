#pragma once
// The one form of every JSON reading error the program writes, whichever
// reader met it (charts, replays, metadata, the mod loader's merges):
// "invalid JSON at line L, column C (reason)", L counting line feeds, C the
// code points of that line up to the first byte not taken, the reason valid
// UTF-8 with any token it quotes cut short. Internal to platform/json.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json {

// "invalid JSON at line L, column C (reason)" for the byte at `at`.
std::string invalidAt(std::string_view text, size_t at, const std::string& reason);
// nlohmann's message without its exception name and position, the token it
// quotes cut to a few code points, valid UTF-8 throughout.
std::string reasonOf(const std::string& message, const std::string& token);
// Where a parser stopped for depth: the first bracket one level deeper than
// allowed (the text before it was valid).
size_t depthOverflowAt(std::string_view text, int32_t maxDepth);
// The parser ends a text at its first NUL byte outside a string and takes
// what came before as the whole: a text it read whole holds no NUL, so one
// there is text after the value. Empty when there is none, else the error.
std::string textAfterNul(std::string_view text);

}  // namespace platform::json
