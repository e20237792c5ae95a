#pragma once
// What the caching screen's worker hands to the main thread: the total it
// listed, the loaded items in the order it loaded them, and whether it has
// finished. One mutex guards all of it; the worker never touches anything
// else the screen owns, so the record outlives the screen while the worker
// still runs.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/PcmData.h"

namespace game {

struct CachedItem {
  // A character image is listed and counted only: the first state switch
  // would drop it from the graphics cache again, so it is not decoded.
  bool isSong = false;
  std::string name;  // the image's asset id, or the song's folder key
  // For a song: the asset id and data of each present track, kept encoded
  // or by its file (PcmData::streamed): its voices decode it as they play.
  struct Track {
    std::string id;
    platform::PcmPtr pcm;
  };
  std::vector<Track> tracks;
};

class CachingHandOver {
 public:
  struct Batch {
    std::optional<int> total;  // once published
    std::vector<CachedItem> items;
    // The worker has finished and nothing is left in the queue.
    bool allTaken = false;
  };

  void publishTotal(int total);
  void push(CachedItem item);
  void finish();
  // Up to `limit` queued items, oldest first, with the total and whether the
  // worker has finished.
  Batch take(size_t limit = SIZE_MAX);
  // Blocks until the worker has finished (tests, and nothing on the main
  // thread's frame path).
  void waitFinished();

 private:
  std::mutex mutex_;
  std::condition_variable finishedSignal_;
  std::optional<int> total_;
  std::deque<CachedItem> queue_;
  bool finished_ = false;
};

}  // namespace game
