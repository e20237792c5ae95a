#pragma once
// The folder (and file) name of a song: every space becomes "-", the name is
// lower-cased by the runtime's case rule, and the two songs whose folders
// were named differently, "dad-battle" and "philly-nice", become "dadbattle"
// and "philly". The chart loader and the song tracks share this one rule, so
// a chart and its music always come from the same folder.
#include <string>
#include <string_view>

namespace game {

std::string songFolder(std::string_view song);

}  // namespace game
