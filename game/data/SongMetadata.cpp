/*
 * Fills an entry in construct and registers its three fields by name, while C++ code reads them
 * through getters, two of which return references into the object.
 */
#include "game/data/SongMetadata.h"

namespace game {

void SongMetadata::construct(std::string song, int32_t week0, std::string songCharacter0) {
  songName_ = std::move(song);
  week_ = week0;
  songCharacter_ = std::move(songCharacter0);
}

GX_DEFINE_CLASS(SongMetadata, "game.data.SongMetadata") {
  c.field("songName", &SongMetadata::songName_)
      .field("week", &SongMetadata::week_)
      .field("songCharacter", &SongMetadata::songCharacter_)
      .constructor<std::string, int32_t, std::string>();
}

}  // namespace game
