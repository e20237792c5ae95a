#pragma once
// The first state of every run: a logo and a progress caption fade in while
// a worker thread lists the character images and the song folders and reads
// every song's tracks' headers (streamed from their files when heard); the main thread
// puts each finished track into the sound cache for the rest of the run, then
// requests the title screen.
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/screens/CachingHandOver.h"

namespace game {

class Caching : public MusicBeatState {
  GX_CLASS(Caching, MusicBeatState)
 public:
  void construct();
  void create() override;
  void update(double elapsed) override;
  // Sets the stop flag the worker checks between items and waits for it.
  void destroy() override;
  // A state dropped without destroy (the run ended mid-caching) still stops
  // and joins its worker.
  ~Caching() override { stopWorker(); }

  // The worker's record (tests wait on it).
  CachingHandOver& handOver() { return worker_->handOver; }

 protected:
  // How many loaded items one update takes over; every queued one by default.
  virtual size_t itemsPerUpdate() const { return SIZE_MAX; }

 private:
  // What the worker shares: nothing of the state itself.
  struct Worker {
    CachingHandOver handOver;
    std::atomic<bool> stop = false;
  };

  void layOut();
  void takeOver(CachedItem& item);
  void showProgress();
  void stopWorker();

  std::shared_ptr<Worker> worker_;
  std::thread thread_;
  bool switchRequested_ = false;

  int32_t toBeDone = 0;
  int32_t done = 0;
  rt::Ref<gx::GxText> text;
  rt::Ref<gx::GxSprite> tolvaLogo;
};

}  // namespace game
