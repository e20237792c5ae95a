/*
 * Limits a chart in place and decides whether it may be used. apply() clamps and checks the
 * chart's tempo, then the section count, then walks the sections and notes once, clamping and
 * adding up, and last tests the totals. The order matters: hold pieces are counted from lengths
 * and a tempo already clamped. A refusal is returned as text, not thrown, and the first one found
 * is kept.
 */
#include "game/data/ChartBounds.h"

#include <cmath>

#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"

namespace game {

namespace {

// Counts the values of one field clamped over the whole chart, for its one line.
struct Clamped {
  int32_t count = 0;
  double largest = 0;
  void note(double v) {
    ++count;
    if (v > largest) largest = v;
  }
};

std::string fileOf(const std::string& id) { return id.empty() ? std::string("a chart text") : "chart " + id; }

void report(const std::string& id, const std::string& field, const Clamped& c, double bound, const char* unit) {
  if (c.count == 0) return;
  std::string line = "Clamped in " + fileOf(id) + ": " + field + " " + rt::numberToString(c.largest);
  // Three section tempos clamped, the largest 2400, give "2400 (and 2 more) is past 1000, read as
  // 1000".
  if (c.count > 1) line += " (and " + std::to_string(c.count - 1) + " more)";
  GX_TRACE(line + " is past " + rt::numberToString(bound) + unit + ", read as " + rt::numberToString(bound));
}

// A tempo past the upper bound becomes the bound.
bool clampTempo(double& bpm, Clamped& c) {
  if (!(bpm > ChartBounds::MAX_BPM)) return false;
  c.note(bpm);
  bpm = ChartBounds::MAX_BPM;
  return true;
}

std::string belowTempo(const std::string& what, double bpm) {
  return what + " " + rt::numberToString(bpm) + ", below the " + rt::numberToString(ChartBounds::MIN_BPM) +
         " a chart may have";
}

}  // namespace

double ChartBounds::piecesOf(double length, double bpm) {
  // At 150 bpm a step is 100 ms, so a 450 ms hold makes 4 pieces; the part step is dropped.
  const double step = 60 / bpm * 1000 * 0.25;
  return step > 0 && length > 0 ? std::floor(length / step) : 0;
}

ChartBounds::Result ChartBounds::apply(Chart& chart, const std::string& id) {
  Result result;
  Clamped tempo, sectionTempo, hold;
  result.tempo = clampTempo(chart.bpm, tempo);
  report(id, "\"bpm\"", tempo, MAX_BPM, "");
  // Negated so that NaN, which clampTempo() leaves alone, is refused too.
  if (!(chart.bpm >= MIN_BPM)) {
    result.refused = belowTempo("its \"bpm\"", chart.bpm);
    return result;
  }
  if (chart.sections.size() > size_t(MAX_SECTIONS)) {
    result.refused = std::to_string(chart.sections.size()) + " sections, past the " + std::to_string(MAX_SECTIONS) +
                     " a chart may have";
    return result;
  }
  size_t notes = 0;
  double pieces = 0;
  // A refused section does not end the loop: the clamping goes on, so the two lines reported after
  // it cover the whole chart.
  for (size_t s = 0; s < chart.sections.size(); ++s) {
    ChartSection& section = chart.sections[s];
    if (section.bpm && clampTempo(*section.bpm, sectionTempo)) result.sectionTempos.push_back(s);
    // A section that changes the tempo must change it to one that ends.
    if (section.changeBPM && result.refused.empty()) {
      if (!section.bpm) result.refused = "section " + std::to_string(s) + " changes the tempo but has no \"bpm\"";
      else if (!(*section.bpm >= MIN_BPM))
        result.refused = belowTempo("section " + std::to_string(s) + " changes the tempo to", *section.bpm);
    }
    notes += section.notes.size();
    for (ChartNote& note : section.notes) {
      if (note.length > MAX_HOLD_MS) {
        hold.note(note.length);
        note.length = MAX_HOLD_MS;
        // The entry's place in the list as read, not its index in notes: when entry 0 was skipped
        // in reading, the first note here has entry 1.
        result.holds.emplace_back(s, note.entry);
      }
      pieces += piecesOf(note.length, chart.bpm);
    }
  }
  report(id, "\"bpm\" of a section", sectionTempo, MAX_BPM, "");
  report(id, "the hold length (a note's item 2)", hold, MAX_HOLD_MS, " ms");
  if (!result.refused.empty()) return result;
  // Exactly 50000 passes. With 30000 notes and 25000 pieces the first test lets the chart through
  // and the second refuses it, at 55000.
  if (notes > size_t(MAX_NOTES)) {
    result.refused = std::to_string(notes) + " notes, past the " + std::to_string(MAX_NOTES) + " a chart may have";
  } else if (double(notes) + pieces > MAX_NOTES) {
    result.refused = "its " + std::to_string(notes) + " notes and their " + rt::numberToString(pieces) +
                     " hold pieces make " + rt::numberToString(double(notes) + pieces) + " notes, past the " +
                     std::to_string(MAX_NOTES) + " a chart may have";
  }
  return result;
}

}  // namespace game
