#pragma once
// The letter-row menus' shared selection rules: the selection wraps at both
// ends, and on each change every row's targetY becomes its index minus the
// selected index, with alpha 1 on the selected row and 0.6 on the others
// (the rows then glide into place by themselves).
#include <cstdint>

#include "engine/core/GxTypedGroup.h"
#include "game/screens/Alphabet.h"

namespace game {

// index + change, below 0 the last index, at or past count the first; 0 when
// there is nothing to select.
int32_t wrapSelection(int32_t index, int32_t change, int32_t count);
void updateMenuRows(gx::GxTypedGroup<Alphabet>& rows, int32_t selected);

}  // namespace game
