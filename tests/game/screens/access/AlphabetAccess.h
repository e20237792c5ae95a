#pragma once
// The fields of Alphabet that the tests read and set.
#include "game/screens/Alphabet.h"

template <>
struct gxtest::Access<game::Alphabet> {
  static auto& lastWasSpace(auto& o) { return o.lastWasSpace; }
  static auto& listOAlphabets(auto& o) { return o.listOAlphabets; }
  static auto& splitWords(auto& o) { return o.splitWords; }
  static auto& text(auto& o) { return o.text; }
  static auto& yMulti(auto& o) { return o.yMulti; }
};

namespace gametest {
using AlphabetAccess = gxtest::Access<game::Alphabet>;
}  // namespace gametest
