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
      if (atEntryTime == AtEntryTime::Taken ? position >= t : position > t) {
        stepTime = entry->find("stepTime");
        songTime = t;
      }
    }
  }
  const double steps = stepTime ? rt::valueToInt(*stepTime) : 0;
  return rt::toInt32Saturating(steps + std::floor((position - songTime) / Conductor::stepCrochet));
}

StepTracker::Range StepTracker::reach(int32_t step) {
  const int64_t to = step;
  // A count-in's negative step is the song starting again, never the clock
  // set back onto a running song's music.
  if (to < highest_ - CATCH_UP_STEPS || to < 0) {
    highest_ = to;
    return to > 0 ? Range{to, to} : Range{};
  }
  if (to <= highest_) return {};
  const int64_t base = std::max<int64_t>(highest_, 0);
  highest_ = to;
  if (to <= 0) return {};
  return {to - base <= CATCH_UP_STEPS ? base + 1 : to, to};
}

}  // namespace game
