#pragma once
// The timing-to-points curve of the finer accuracy mode: wife3 maps a press's
// deviation to points from +1 down to -5.5, shaped by the Gauss error
// function inside the hit window; and note counts of the chart being played
// (the play state's SONG), reached by name.
//
// erf is the game's own rational approximation (absolute error below
// 1.5e-7), not the C library's: its coefficients are statics that can be
// changed by name and are read afresh on every call.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class QuillFunctions : public rt::Object {
  GX_CLASS(QuillFunctions, rt::Object)
 public:

 public:
  static double a1;
  static double a2;
  static double a3;
  static double a4;
  static double a5;
  static double p;

  // The start-up coefficients (tests).
  static void resetStatics();

  // Odd, except that erf(0) is about 1e-9 rather than 0.
  static double erf(double x);
  // 1 at or below 5·ts (negative deviations too); erf down to 0 at
  // 65·ts^0.75; a line down to -5.5 at 180·ts; -5.5 beyond.
  static double wife3(double deviation, double ts);
  // The chart's notes split in two: a hold is a note whose third element
  // (its length), as an integer, is above 0; every other note, a shorter
  // list or something that is not a list, counts in getNotes. No chart
  // gives 0.
  static int32_t getNotes();
  // Also traces every section and every note as it goes.
  static int32_t getHolds();
  // getNotes() × 350, the score of the best judgement.
  static int32_t getMapMaxScore();

 private:
  static int32_t countNotes(bool holds, bool trace);
};

}  // namespace game
