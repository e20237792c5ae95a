#include "game/data/SongMetadata.h"

namespace game {

void SongMetadata::construct(std::string song, int32_t week0, std::string songCharacter0) {
  songName = std::move(song);
  week = week0;
  songCharacter = std::move(songCharacter0);
}

GX_DEFINE_CLASS(SongMetadata, "game.data.SongMetadata") {
  c.field("songName", &SongMetadata::songName)
      .field("week", &SongMetadata::week)
      .field("songCharacter", &SongMetadata::songCharacter)
      .constructor<std::string, int32_t, std::string>();
}

}  // namespace game
