#pragma once
// The three forms of a song's name the song screens use, each in one place:
// the best-score key (also the chart file base), the folder form (chart,
// instrumental and offset-file folders) and the key the results screen and
// the replay list look up from a folder-style name. Only U+0020 counts as a
// space; nothing is trimmed.
#include <string>
#include <string_view>

namespace game {

// Spaces become "-"; then "Dad-Battle" is "Dadbattle" and "Philly-Nice" is
// "Philly" (whole, case-sensitive matches).
std::string songScoreKey(std::string_view song);
// Spaces become "-", lower-cased; then "dad-battle" is "dadbattle" and
// "philly-nice" is "philly".
std::string songFolderForm(std::string_view song);
// The four fixed rows of the results screen and the replay list:
// "Dad-Battle" and "dad-battle" to "Dadbattle", "Philly-Nice" and
// "philly-nice" to "Philly"; any other name stays as it is.
std::string songTableKey(std::string_view song);

}  // namespace game
