#pragma once
// The play state's statics that judgement, best scores, replays and the
// accuracy curve read: the song's counters, the replay flag, the chart and
// the difficulty. The play state stands above this module, so they are read
// by name; before the play state's class is registered each reads as null
// (0, false).
#include <cstdint>
#include <string_view>

#include "runtime/Value.h"

namespace game {

rt::Value playStateStatic(std::string_view name);
int32_t playStateCount(std::string_view name);
bool playStateFlag(std::string_view name);

}  // namespace game
