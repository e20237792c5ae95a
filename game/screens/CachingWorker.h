#pragma once
// The caching screen's worker: lists the character images and the song
// folders under the working directory and reads every song's tracks in the
// form their voices stream from (the file or the bytes, layout and length),
// handing each item over as it is done. It reads files and the asset
// registry (which locks) only: no graphics, no sound objects, no caches.
#include <atomic>

#include "game/screens/CachingHandOver.h"

namespace game {

inline constexpr const char* kCharacterFolder = "assets/shared/images/characters";
inline constexpr const char* kSongFolder = "assets/songs";

// Runs the whole listing and loading; `stop` is checked between items. The
// hand-over's finished flag is set whatever happens, so the screen never
// waits on a worker that failed.
void cacheAssets(CachingHandOver& handOver, const std::atomic<bool>& stop);

}  // namespace game
