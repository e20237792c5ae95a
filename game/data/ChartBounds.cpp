#include "game/data/ChartBounds.h"

#include <cmath>

#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr int32_t HOLD_ITEM = 2;

// Counts the values of one field clamped over the whole chart, for its one line.
struct Clamped {
  int32_t count = 0;
  double largest = 0;
  void note(double v) {
    ++count;
    if (v > largest) largest = v;
  }
};

void report(const std::string& id, const std::string& field, const Clamped& c, double bound, const char* unit) {
  if (c.count == 0) return;
  const std::string file = id.empty() ? std::string("a chart text") : "chart " + id;
  std::string line = "Clamped in " + file + ": " + field + " " + rt::numberToString(c.largest);
  if (c.count > 1) line += " (and " + std::to_string(c.count - 1) + " more)";
  GX_TRACE(line + " is past " + rt::numberToString(bound) + unit + ", read as " + rt::numberToString(bound));
}

// A tempo past the bound becomes the bound; other values stay as they are
// (a zero or negative tempo makes no hold pieces).
bool clampTempo(rt::Record& record, Clamped& c) {
  const rt::Value v = record.get("bpm");
  if (v.isNull()) return false;
  const double bpm = rt::valueToFloat(v);
  if (!(bpm > ChartBounds::MAX_BPM)) return false;
  c.note(bpm);
  record.set("bpm", rt::Value(ChartBounds::MAX_BPM));
  return true;
}

}  // namespace

std::string ChartBounds::apply(rt::Record& chart, const std::string& id, bool* clamped) {
  Clamped tempo, sectionTempo, hold;
  clampTempo(chart, tempo);
  report(id, "\"bpm\"", tempo, MAX_BPM, "");
  if (clamped) *clamped = tempo.count > 0;

  auto* sections = chart.get("notes").as<rt::Array>();
  if (!sections) return {};
  if (sections->length() > MAX_SECTIONS)
    return std::to_string(sections->length()) + " sections, past the " + std::to_string(MAX_SECTIONS) +
           " a chart may have";
  // The step length the song's generation cuts holds by.
  const double bpm = rt::valueToFloat(chart.get("bpm"));
  const double step = 60 / bpm * 1000 * 0.25;
  int64_t notes = 0;
  double pieces = 0;
  for (int32_t s = 0; s < sections->length(); ++s) {
    auto* section = sections->get(s).as<rt::Record>();
    if (!section) continue;
    clampTempo(*section, sectionTempo);
    auto* entries = section->get("sectionNotes").as<rt::Array>();
    if (!entries) continue;
    notes += entries->length();
    if (notes > MAX_NOTES) continue;  // refused below; no need to walk the rest
    for (int32_t n = 0; n < entries->length(); ++n) {
      auto* entry = entries->get(n).as<rt::Array>();
      const rt::Value length = entry ? entry->get(HOLD_ITEM) : rt::Value();
      if (!length.isNumber() || !std::isfinite(length.asNumber())) continue;
      double ms = length.asNumber();
      if (ms > MAX_HOLD_MS) {
        hold.note(ms);
        ms = MAX_HOLD_MS;
        entry->set(HOLD_ITEM, rt::Value(ms));
      }
      if (step > 0 && ms > 0) pieces += std::floor(ms / step);
    }
  }
  report(id, "\"bpm\" of a section", sectionTempo, MAX_BPM, "");
  report(id, "the hold length (a note's item 2)", hold, MAX_HOLD_MS, " ms");
  if (clamped) *clamped = tempo.count + sectionTempo.count + hold.count > 0;
  if (notes > MAX_NOTES)
    return std::to_string(notes) + " notes, past the " + std::to_string(MAX_NOTES) + " a chart may have";
  if (pieces > MAX_HOLD_PIECES)
    return "its holds make " + rt::numberToString(pieces) + " hold pieces, past the " +
           rt::numberToString(MAX_HOLD_PIECES) + " a chart may have";
  return {};
}

}  // namespace game
