#pragma once
// The bounds of a chart read from outside. A real song has a few thousand
// notes in a few hundred sections, tempos below 300 and holds of seconds;
// a damaged or hostile file may ask for a hold of 10^9 ms or a tempo of
// 10^9, which would make the song's generation build hundreds of millions
// of hold pieces. The reader applies these bounds before anything else sees
// the chart: tempos and hold lengths past them are clamped, note and
// section counts and the hold pieces they make are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Record.h"

namespace game {

struct ChartBounds {
  // The file as stored (a real chart is well under a megabyte).
  static constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;
  static constexpr double MAX_BPM = 1000;
  static constexpr double MAX_HOLD_MS = 60000;
  static constexpr int32_t MAX_NOTES = 50000;
  static constexpr int32_t MAX_SECTIONS = 10000;
  // Hold pieces of the whole chart at its tempo (one per step of a hold).
  static constexpr double MAX_HOLD_PIECES = 200000;

  // Clamps the chart's "bpm", each section's "bpm" and every note's hold
  // length in place, one line per field naming the file (id; empty: "a
  // chart text"); gives the reason a chart is refused, or empty. `clamped`,
  // when given, tells whether anything was clamped.
  static std::string apply(rt::Record& chart, const std::string& id, bool* clamped = nullptr);
};

}  // namespace game
