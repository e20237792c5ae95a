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

  void construct(double hitTime, rt::Ref<rt::Array> nearestNote, bool hit, std::string hitJudge, int32_t key);

  double hitTime() const { return hitTime_; }  // the song position in ms
  const rt::Ref<rt::Array>& nearestNote() const { return nearestNote_; }
  bool hit() const { return hit_; }
  const std::string& hitJudge() const { return hitJudge_; }
  int32_t key() const { return key_; }

  // The press hit a note: its judgement and [note time, lane, hold length].
  void markHit(std::string judge, rt::Ref<rt::Array> note) {
    hit_ = true;
    hitJudge_ = std::move(judge);
    nearestNote_ = std::move(note);
  }

 private:
  double hitTime_ = 0;
  rt::Ref<rt::Array> nearestNote_;
  bool hit_ = false;
  std::string hitJudge_;
  int32_t key_ = 0;
};

}  // namespace game
