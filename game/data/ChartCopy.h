#pragma once
// A chart of one's own: the records and lists of a chart copied all the
// way down (other objects, which a chart read from a file never holds, are
// shared). The chart editor edits charts in place, and a chart read from a
// file is shared by every reader for the run (ChartCache.h).
#include "runtime/Record.h"

namespace game {

rt::Ref<rt::Record> copyChart(const rt::Record& chart);

}  // namespace game
