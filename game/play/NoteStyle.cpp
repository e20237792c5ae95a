/*
 * Reads the song setup on each call; a present but empty style is returned unchanged.
 */
#include "game/play/NoteStyle.h"
#include "game/play/SongSetup.h"

namespace game {

std::string chartNoteStyle() {
  if (const std::optional<std::string>& style = songSetup().chart().noteStyle) return *style;
  return songSetup().storyWeek == 6 ? "pixel" : "normal";
}

}  // namespace game
