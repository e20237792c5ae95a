#pragma once
// One input to the chart loader: the bytes go through the clean-up and
// parseJSONshit, then the song clock maps the chart and the beat state counts
// steps at the positions 0, 1e9, -1e9 and NaN, and the difficulty
// estimate is taken. What must hold: the input
// gives a chart (with "validScore" true) or the runtime's error naming the
// chart, nothing else escapes, and every step is defined (NaN gives 0).
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkChart(std::string_view input);

}  // namespace gxfuzz
