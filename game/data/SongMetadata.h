#pragma once
// One entry of the free-play list: a song, its week and the character whose
// icon stands beside it.
#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"

namespace game {

class SongMetadata : public rt::Object {
  GX_CLASS(SongMetadata, rt::Object)
 public:

  std::string songName;
  int32_t week = 0;
  std::string songCharacter;

  void construct(std::string song, int32_t week, std::string songCharacter);
};

}  // namespace game
