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
  void construct(std::string song, int32_t week, std::string songCharacter);

  const std::string& songName() const { return songName_; }
  int32_t week() const { return week_; }
  const std::string& songCharacter() const { return songCharacter_; }

 private:
  std::string songName_;
  int32_t week_ = 0;
  std::string songCharacter_;
};

}  // namespace game
