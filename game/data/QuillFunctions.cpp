/*
 * Scores the timing of a press on a smooth curve and counts the chart's holds and other notes.
 * wife3 picks a piece of the curve by deviation and uses erf for the middle one; erf reads the
 * coefficient statics, so a change to one shows in later wife3 results until resetStatics.
 * getNotes and getHolds share countNotes, which walks the whole chart on each call, and
 * getMapMaxScore builds on getNotes.
 */
#include "game/data/QuillFunctions.h"

#include <cmath>

#include "game/data/ChartReader.h"
#include "game/data/PlayStateStatics.h"
#include "game/data/WholeCount.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"

namespace game {

namespace {

constexpr double kA1 = 0.254829592;
constexpr double kA2 = -0.284496736;
constexpr double kA3 = 1.421413741;
constexpr double kA4 = -1.453152027;
constexpr double kA5 = 1.061405429;
constexpr double kP = 0.3275911;

// The curve's constants, in ms where they are times.
constexpr double kFullPointsRadius = 5;
constexpr double kZeroCrossing = 65;
constexpr double kSpread = 22.7;
constexpr double kLinearEnd = 180;
constexpr double kTimeScaleExponent = 0.75;
constexpr double kMissWeight = -5.5;

constexpr int32_t kBestScore = 350;
// The element of a note that says whether it is a hold: its length.
constexpr size_t kHoldLengthIndex = 2;

// A note as the list of integers it converts to; null when it is no list.
rt::Ref<rt::Array> noteAsIntegers(const rt::Value& note) {
  auto* list = note.as<rt::Array>();
  if (!list) return nullptr;
  // A new list is filled, so the chart's own note keeps its values.
  auto ints = rt::newArray();
  ints->items.reserve(list->items.size());
  for (const rt::Value& element : list->items) ints->push(rt::Value(wholeCount(element)));
  return ints;
}

}  // namespace

double QuillFunctions::a1 = kA1;
double QuillFunctions::a2 = kA2;
double QuillFunctions::a3 = kA3;
double QuillFunctions::a4 = kA4;
double QuillFunctions::a5 = kA5;
double QuillFunctions::p = kP;

void QuillFunctions::resetStatics() {
  a1 = kA1;
  a2 = kA2;
  a3 = kA3;
  a4 = kA4;
  a5 = kA5;
  p = kP;
}

double QuillFunctions::erf(double x) {
  // The formula below works on the absolute value; the sign is taken off here and put back at the
  // end. Zero counts as positive.
  const double sign = x < 0 ? -1 : 1;
  const double a = std::fabs(x);
  const double t = 1 / (1 + p * a);
  // The polynomial in t is nested, so a5 ends up multiplied by t to the fifth. As a grows, the
  // exponential goes to 0 and y to 1.
  const double y = 1 - t * (a1 + t * (a2 + t * (a3 + t * (a4 + t * a5)))) * std::exp(-a * a);
  return sign * y;
}

double QuillFunctions::wife3(double deviation, double ts) {
  // Only the zero crossing and the spread scale by this power; the two outer bounds scale by ts
  // itself.
  const double tsPow = std::pow(ts, kTimeScaleExponent);
  if (deviation <= kFullPointsRadius * ts) return 1;
  const double zero = kZeroCrossing * tsPow;
  // With ts 1, a deviation of 42.3 gives (65 - 42.3) / 22.7 = 1, and erf(1) is about 0.843 points.
  if (deviation <= zero) return erf((zero - deviation) / (kSpread * tsPow));
  // The line starts at 0 where erf ends, so the pieces meet. With ts 1, a deviation of 122.5 gives
  // 57.5 * -5.5 / 115 = -2.75.
  if (deviation <= kLinearEnd * ts) return (deviation - zero) * kMissWeight / (kLinearEnd * ts - zero);
  // A NaN deviation fails each comparison above and also ends here.
  return kMissWeight;
}

int32_t QuillFunctions::countNotes(bool holds, bool trace) {
  int32_t count = 0;
  // The record's own values, as they stand: each element of a note as a
  // whole count.
  ChartReader::eachEntry(
      playStateStatic("SONG"),
      [&](const rt::Value& section) {
        if (trace) GX_TRACE(section.toString());
      },
      [&](const rt::Value& note) {
        rt::Ref<rt::Array> ints = noteAsIntegers(note);
        if (trace) GX_TRACE(rt::Value(ints).toString());
        // The null test comes first, so an entry that is no list is not a hold.
        const bool isHold = ints && ints->get(int32_t(kHoldLengthIndex)).asInt() > 0;
        // One comparison serves both counts, so for the same chart getNotes and getHolds add up to
        // its number of notes.
        if (isHold == holds) count = rt::wrapAdd(count, 1);
      });
  return count;
}

int32_t QuillFunctions::getNotes() { return countNotes(false, false); }

int32_t QuillFunctions::getHolds() { return countNotes(true, true); }

// Holds add nothing to the maximum: 100 plain notes and 20 holds give 35000.
int32_t QuillFunctions::getMapMaxScore() { return rt::wrapMul(getNotes(), kBestScore); }

GX_DEFINE_CLASS(QuillFunctions, "game.data.QuillFunctions") {
  c.staticField("a1", &QuillFunctions::a1)
      .staticField("a2", &QuillFunctions::a2)
      .staticField("a3", &QuillFunctions::a3)
      .staticField("a4", &QuillFunctions::a4)
      .staticField("a5", &QuillFunctions::a5)
      .staticField("p", &QuillFunctions::p)
      .staticMethod("erf", &QuillFunctions::erf)
      .staticMethod("wife3", &QuillFunctions::wife3)
      .staticMethod("getNotes", &QuillFunctions::getNotes)
      .staticMethod("getHolds", &QuillFunctions::getHolds)
      .staticMethod("getMapMaxScore", &QuillFunctions::getMapMaxScore);
}

}  // namespace game
