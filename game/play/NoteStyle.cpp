#include "game/play/NoteStyle.h"
#include "game/play/SongSetup.h"
#include "runtime/Record.h"

namespace game {

std::string chartNoteStyle() {
  rt::Value style;
  if (const rt::Ref<rt::Record>& song = songSetup().SONG) style = song->get("noteStyle");
  if (!style.isNull()) return style.toString();
  return songSetup().storyWeek == 6 ? "pixel" : "normal";
}

}  // namespace game
