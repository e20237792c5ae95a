/*
 * Wraps a menu selection and restyles the rows around it.
 */
#include "game/screens/MenuRows.h"

namespace game {

namespace {
constexpr double ROWS_UNSELECTED_ALPHA = 0.6;
}

int32_t wrapSelection(int32_t index, int32_t change, int32_t count) {
  if (count <= 0) return 0;
  const int32_t next = index + change;
  // A large step is not carried over: with 3 rows, index 1 plus 5 gives 0.
  if (next < 0) return count - 1;
  if (next >= count) return 0;
  return next;
}

void updateMenuRows(gx::GxTypedGroup<Alphabet>& rows, int32_t selected) {
  if (!rows.members) return;
  int32_t i = 0;
  for (const auto& member : *rows.members) {
    auto* row = dynamic_cast<Alphabet*>(member.get());
    // Counted before the cast is tested, so a member that is no Alphabet still takes up an index.
    const int32_t index = i++;
    if (!row) continue;
    row->setTargetY(index - selected);
    row->set_alpha(row->targetY() == 0 ? 1 : ROWS_UNSELECTED_ALPHA);
  }
}

}  // namespace game
