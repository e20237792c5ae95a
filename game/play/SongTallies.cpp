/*
 * Holds the one SongTallies object, made on the first call.
 */
#include "game/play/SongTallies.h"

namespace game {

SongTallies& songTallies() {
  static SongTallies tallies;
  return tallies;
}

}  // namespace game
