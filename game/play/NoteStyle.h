#pragma once
// The chart's note style, which the notes and the strum arrows both dress
// by: the chart's "noteStyle", or when it has none "pixel" in week 6 and
// "normal" elsewhere.
#include <string>

namespace game {

std::string chartNoteStyle();

}  // namespace game
