#pragma once
// The lines a running script makes the host write (a value the bridge cannot
// carry, a conversion past its limits, a video played, a sprite's frames): a
// script that calls a host function badly every frame wrote a line each time
// ("return value not supported" 22 400 times in 18 s). Each kind is written
// at most MAX_PER_KIND times for a script; the rest are counted, and told in
// one line per kind when the script ends. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace game::scriptlines {

inline constexpr int32_t MAX_PER_KIND = 10;

// Whether a line of this kind may still be written for the running script
// (counting it either way). Kinds are fixed texts.
bool allow(std::string_view kind);
// One line per kind that was held back, naming the script; then a new count.
void endScript(const std::string& script);
// A new count, nothing told (tests).
void reset();

}  // namespace game::scriptlines

// A diagnostic line of a kind, at most MAX_PER_KIND times for a script.
#define GX_SCRIPT_LINE(kind, msg)                                           \
  do {                                                                      \
    if (::game::scriptlines::allow(kind)) ::rt::trace(__FILE__, __LINE__, (msg)); \
  } while (0)
