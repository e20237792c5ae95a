#pragma once
// One input to the step-chart reader: the bytes cut into lines as a file
// load does, then read as a chart. What must hold: nothing escapes, there
// is always a header, and every measure is lines of the file (each line is
// used by at most one measure, and each measure ends with the empty entry
// its trailing "\n" leaves).
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkStepChart(std::string_view input);

}  // namespace gxfuzz
