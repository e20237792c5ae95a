#pragma once
// The key-press analysis of a song, kept in its replay: one Ana per pressed
// lane per frame, in the order the play state made them.
#include <vector>

#include "game/data/Ana.h"

namespace game {

class Analysis : public rt::Object {
  GX_CLASS(Analysis, rt::Object)
 public:
  void construct() {}

  const std::vector<rt::Ref<Ana>>& anaArray() const { return anaArray_; }
  void add(rt::Ref<Ana> press) { anaArray_.push_back(std::move(press)); }
  void reserve(size_t presses) { anaArray_.reserve(presses); }

 private:
  std::vector<rt::Ref<Ana>> anaArray_;
};

}  // namespace game
