#pragma once
// One analysed key press of a song: when the lane was pressed, the note it
// hit ([note time, lane, hold length], or null), whether it hit one, the
// judgement ("miss" when nothing was hit) and the lane 0-3. A replay file
// holds these as objects of the fields in this order.
#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Ana : public rt::Object {
  GX_CLASS(Ana, rt::Object)
 public:

 public:
  double hitTime = 0;  // the song position in ms
  rt::Ref<rt::Array> nearestNote;
  bool hit = false;
  std::string hitJudge;
  int32_t key = 0;

  void construct(double hitTime, rt::Ref<rt::Array> nearestNote, bool hit, std::string hitJudge, int32_t key);
};

}  // namespace game
