#include "game/play/SongSetup.h"

#include "game/data/Replay.h"
#include "runtime/Record.h"

namespace game {

SongSetup& songSetup() {
  static SongSetup setup;
  return setup;
}

std::string chartText(const char* key) {
  const rt::Ref<rt::Record>& song = songSetup().SONG;
  const rt::Value v = song ? song->get(key) : rt::Value();
  return v.isNull() ? std::string() : v.toString();
}

void resetSongSetup() { songSetup() = SongSetup{}; }

}  // namespace game
