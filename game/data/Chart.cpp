/*
 * Answers questions about a chart without changing it; missing text gives one shared empty string,
 * since text() returns a reference.
 */
#include "game/data/Chart.h"

#include <cmath>

namespace game {

const std::string& Chart::text(const std::optional<std::string>& field) {
  static const std::string empty;
  return field ? *field : empty;
}

const std::string& Chart::songName() const { return text(song); }

const ChartSection* Chart::sectionAt(int32_t step, bool truncate) const {
  // Step -1 floors to -1 and gives null, but truncates to -0, which passes the test below as
  // section 0.
  const double at = truncate ? std::trunc(step / 16.0) : std::floor(step / 16.0);
  if (!(at >= 0) || at >= double(sections.size())) return nullptr;
  return &sections[size_t(at)];
}

size_t Chart::noteCount() const {
  size_t n = 0;
  for (const ChartSection& s : sections) n += s.notes.size();
  return n;
}

}  // namespace game
