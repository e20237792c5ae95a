#pragma once
// The fields of Note that the tests set: the timing flags that the note's
// update keeps, and the time.
#include "game/play/Note.h"

template <>
struct gxtest::Access<game::Note> {
  static auto& canBeHit(auto& o) { return o.canBeHit_; }
  static auto& strumTime(auto& o) { return o.strumTime_; }
  static auto& tooLate(auto& o) { return o.tooLate_; }
};

namespace gametest {
using NoteAccess = gxtest::Access<game::Note>;
}  // namespace gametest
