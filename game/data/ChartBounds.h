#pragma once
// The bounds of a chart read from outside. A real song has a few thousand
// notes in a few hundred sections, tempos between 60 and 300 and holds of
// seconds; a damaged or hostile file may ask for a hold of 10^9 ms, a
// tempo of 10^9 or of 0, which would make the song's generation build
// hundreds of millions of hold pieces, or make a beat (and the countdown)
// last for ever. The reader (ChartReader.h) applies these bounds before
// anything else sees the chart: tempos and hold lengths past their upper
// bounds are clamped; a tempo below its lower bound, and counts that would
// build too many notes, are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/Chart.h"

namespace game {

struct ChartBounds {
  // The file as stored (a real chart is well under a megabyte).
  static constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;
  // A beat of 6 s at the slowest (the countdown's four take 24 s).
  static constexpr double MIN_BPM = 10;
  static constexpr double MAX_BPM = 1000;
  static constexpr double MAX_HOLD_MS = 60000;
  static constexpr int32_t MAX_SECTIONS = 10000;
  // Every note the song's generation makes: the chart's notes and the hold
  // pieces of their holds (one per step of a hold, at the chart's tempo)
  // together. Each is a sprite of its own, kept from the song's start.
  static constexpr int32_t MAX_NOTES = 50000;

  // What the bounds did: the places clamped (so that the record the chart
  // was read from can say the same) and why the chart is refused (empty:
  // it is not).
  struct Result {
    std::string refused;
    bool tempo = false;                                 // the chart's "bpm"
    std::vector<size_t> sectionTempos;                  // sections by index
    std::vector<std::pair<size_t, int32_t>> holds;      // section index, entry
    bool clamped() const { return tempo || !sectionTempos.empty() || !holds.empty(); }
  };

  // Clamps the chart's tempo, each section's tempo and every hold length in
  // place, one line per field naming the file (id; empty: "a chart
  // text"); refuses a tempo below MIN_BPM (the chart's, or one a section
  // changes to) and counts past the maxima.
  static Result apply(Chart& chart, const std::string& id);
  // The hold pieces the song's generation makes of a hold of that length at
  // that tempo (ms per step: 60 / bpm * 1000 * 0.25).
  static double piecesOf(double length, double bpm);
};

}  // namespace game
