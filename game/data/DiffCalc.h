#pragma once
// The difficulty estimate free play shows: the player's plain notes per
// second, averaged over the half-second windows that hold at least one.
#include <cstdint>

#include "game/data/Chart.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

// One plain player note: its time (ms) and its lane as stored.
class SmallNote : public rt::Object {
  GX_CLASS(SmallNote, rt::Object)
 public:
  void construct(double strumTime0 = 0, int32_t noteData0 = 0) {
    rt::Object::construct();
    strumTime = strumTime0;
    noteData = noteData0;
  }

 private:
  double strumTime = 0;
  int32_t noteData = 0;
};

class DiffCalc : public rt::Object {
  GX_CLASS(DiffCalc, rt::Object)
 public:
  // Two decimals; 0 stands for "no estimate" (no plain player note, or all
  // of them within 250 ms of the first).
  static double CalculateDiff(const Chart& song);
  // By name: a chart record or a Song, read by the chart reader.
  static double CalculateDiff(const rt::Value& song);
  // `size` zeros; `num` is ignored. Raises "Invalid array length" for a
  // size below 0 or above 2^24.
  static rt::Ref<rt::Array> new_Array(int32_t num, int32_t size);
};

}  // namespace game
