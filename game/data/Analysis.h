#pragma once
// The key-press analysis of a song, kept in its replay: one Ana per pressed
// lane per frame, in the order the play state made them.
#include <vector>

#include "game/data/Ana.h"

namespace game {

class Analysis : public rt::Object {
  GX_CLASS(Analysis, rt::Object)
 public:

 public:
  std::vector<rt::Ref<Ana>> anaArray;

  void construct() {}
};

}  // namespace game
