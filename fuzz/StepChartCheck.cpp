#include "fuzz/StepChartCheck.h"

#include "fuzz/GameDataCheck.h"
#include "game/data/StepChart.h"

namespace gxfuzz {

std::string checkStepChart(std::string_view input) {
  return runGameDataCheck([input]() -> std::string {
    const std::vector<std::string> lines = game::SMFile::splitLines(input);
    auto file = rt::New<game::SMFile>(lines);
    if (!file->header) return "no header";
    if (!file->measures) return {};
    size_t used = 0;
    for (const auto& m : *file->measures) {
      if (!m || m->_measure.empty() || !m->_measure.back().empty()) return "a measure without its last empty entry";
      used += m->_measure.size() - 1;
    }
    if (used > lines.size()) return "measures hold more lines than the file";
    return {};
  });
}

}  // namespace gxfuzz
