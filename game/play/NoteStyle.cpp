#include "game/play/NoteStyle.h"

#include "game/play/PlayState.h"

namespace game {

std::string chartNoteStyle() {
  rt::Value style;
  if (PlayState::SONG) style = PlayState::SONG->get("noteStyle");
  if (!style.isNull()) return style.toString();
  return PlayState::storyWeek == 6 ? "pixel" : "normal";
}

}  // namespace game
