/*
 * Cuts the input into lines, builds a step chart from them and inspects its header and measures
 * through test access classes. A chart without measures is a valid result. The line total is
 * compared at the end to catch a line that was used twice.
 */
#include "fuzz/StepChartCheck.h"

#include "fuzz/GameDataCheck.h"
#include "game/data/StepChart.h"
#include "tests/game/data/access/SMFileAccess.h"
#include "tests/game/data/access/SMMeasureAccess.h"

using gametest::SMFileAccess;
using gametest::SMMeasureAccess;

namespace gxfuzz {

std::string checkStepChart(std::string_view input) {
  return runGameDataCheck([input]() -> std::string {
    const std::vector<std::string> lines = game::SMFile::splitLines(input);
    auto file = rt::New<game::SMFile>(lines);
    if (!SMFileAccess::header(*file)) return "no header";
    if (!SMFileAccess::measures(*file)) return {};
    size_t used = 0;
    for (const auto& m : *SMFileAccess::measures(*file)) {
      if (!m || SMMeasureAccess::_measure(*m).empty() || !SMMeasureAccess::_measure(*m).back().empty())
        return "a measure without its last empty entry";
      // The last empty entry is no line of the file: a measure of 4 lines has 5 entries and adds
      // 4.
      used += SMMeasureAccess::_measure(*m).size() - 1;
    }
    if (used > lines.size()) return "measures hold more lines than the file";
    return {};
  });
}

}  // namespace gxfuzz
