#pragma once
// The clean-up a chart's text gets before it is parsed: white space trimmed
// from both ends, then everything after the last "}" cut off (editors and
// downloads leave stray bytes there). Text without any "}" becomes empty.
#include <string_view>

namespace game {

// A view into the text.
std::string_view cleanChartText(std::string_view text);

}  // namespace game
