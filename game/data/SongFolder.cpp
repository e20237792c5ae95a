/*
 * Applies the rules in order, each needing the one before: "Philly Nice" becomes "Philly-Nice",
 * "philly-nice", then "philly".
 */
#include "game/data/SongFolder.h"

#include "runtime/TextCase.h"

namespace game {

std::string songFolder(std::string_view song) {
  std::string folder(song);
  for (char& c : folder)
    if (c == ' ') c = '-';
  folder = rt::toLowerCase(folder);
  if (folder == "dad-battle") return "dadbattle";
  if (folder == "philly-nice") return "philly";
  return folder;
}

}  // namespace game
