#pragma once
// Where a transition effect runs to, or what it shows: the codes given to
// an effect's start and setStatus.
#include "runtime/ClassBuilder.h"

namespace gx {

class TransitionPhase : public rt::Object {
  GX_CLASS(TransitionPhase, rt::Object)
 public:
  static constexpr int32_t COVER = 0;    // run from the clear screen to the covered one
  static constexpr int32_t REVEAL = 1;   // run from the covered screen to the clear one
  static constexpr int32_t CLEAR = 2;    // nothing of the effect covers the screen
  static constexpr int32_t COVERED = 3;  // the effect covers the screen
};

}  // namespace gx
