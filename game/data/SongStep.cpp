/*
 * Finds the tempo change in force at the song position and counts steps from it, then works out
 * where a caller should start reporting.
 */
#include "game/data/SongStep.h"

#include <algorithm>
#include <cmath>

#include "game/data/Conductor.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

int32_t songStep(AtEntryTime atEntryTime) {
  const double position = Conductor::songPosition;
  const rt::Value* stepTime = nullptr;
  double songTime = 0;
  if (const rt::Array* map = Conductor::bpmChangeMap.get()) {
    for (const rt::Value& v : map->items) {
      auto* entry = v.objectKind() == rt::ObjectKind::Record ? static_cast<rt::Record*>(v.asObject()) : nullptr;
      const rt::Value* time = entry ? entry->find("songTime") : nullptr;
      if (!time || time->isNull()) continue;
      const double t = rt::valueToFloat(*time);
      // The scan does not stop at a match, so the last match in list order wins, which needs a map
      // in time order.
      if (atEntryTime == AtEntryTime::Taken ? position >= t : position > t) {
        stepTime = entry->find("stepTime");
        songTime = t;
      }
    }
  }
  const double steps = stepTime ? rt::valueToInt(*stepTime) : 0;
  // At position 5000, an entry at 4000 with stepTime 32 and a step length of 125 gives 32 + 8 =
  // 40.
  return rt::toInt32Saturating(steps + std::floor((position - songTime) / Conductor::stepCrochet));
}

int64_t firstStepReported(int32_t from, int32_t to) {
  if (to <= 0 || to == from) return int64_t(to) + 1;
  if (to < from) return to;
  const int64_t start = std::max<int64_t>(from, 0);
  // From 5 to 8 gives 6, so 6, 7 and 8 are reported; from 5 to 30 gives only 30.
  return int64_t(to) - start <= CATCH_UP_STEPS ? start + 1 : to;
}

}  // namespace game
