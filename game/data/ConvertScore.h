#pragma once
// The score a press would earn under the default hit window (166 ms, ts 1),
// whatever the player's safe frames: the play state's second score figure.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class ConvertScore : public rt::Object {
  GX_CLASS(ConvertScore, rt::Object)
 public:

 public:
  // "sick" 350, "good" 200, "bad" 0, "shit" -300; bot play (the saved
  // "botplay" without a replay) scores 350.
  static int32_t convertScore(double noteDiff);
};

}  // namespace game
