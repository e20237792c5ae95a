#include "game/screens/SongNames.h"

#include "game/data/SongFolder.h"

namespace game {

namespace {
std::string dashed(std::string_view song) {
  std::string out(song);
  for (char& c : out)
    if (c == ' ') c = '-';
  return out;
}
}  // namespace

std::string songScoreKey(std::string_view song) {
  std::string key = dashed(song);
  if (key == "Dad-Battle") return "Dadbattle";
  if (key == "Philly-Nice") return "Philly";
  return key;
}

// The chart loader and the tracks share the data module's folder rule.
std::string songFolderForm(std::string_view song) { return songFolder(song); }

std::string songTableKey(std::string_view song) {
  if (song == "Dad-Battle" || song == "dad-battle") return "Dadbattle";
  if (song == "Philly-Nice" || song == "philly-nice") return "Philly";
  return std::string(song);
}

}  // namespace game
