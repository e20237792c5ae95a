/*
 * Cuts a chart's text down to a view into the caller's own buffer, so nothing is copied.
 */
#include "game/data/ChartText.h"

#include "game/data/WhiteSpace.h"

namespace game {

std::string_view cleanChartText(std::string_view text) {
  std::string_view trimmed = trimWhiteSpace(text);
  size_t brace = trimmed.rfind('}');
  return brace == std::string_view::npos ? std::string_view() : trimmed.substr(0, brace + 1);
}

}  // namespace game
