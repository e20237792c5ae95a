/*
 * Passes loaded items from a worker thread to the main thread through a queue, with each access to
 * the shared fields made under one mutex.
 */
#include "game/screens/CachingHandOver.h"

namespace game {

void CachingHandOver::publishTotal(int total) {
  std::lock_guard guard(mutex_);
  total_ = total;
}

void CachingHandOver::push(CachedItem item) {
  std::lock_guard guard(mutex_);
  queue_.push_back(std::move(item));
}

void CachingHandOver::finish() {
  {
    std::lock_guard guard(mutex_);
    finished_ = true;
  }
  finishedSignal_.notify_all();
}

CachingHandOver::Batch CachingHandOver::take(size_t limit) {
  std::lock_guard guard(mutex_);
  Batch batch;
  batch.total = total_;
  while (!queue_.empty() && batch.items.size() < limit) {
    batch.items.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  // Judged under the same lock as the draining, so a batch cut short by the limit reports false.
  batch.allTaken = finished_ && queue_.empty();
  return batch;
}

void CachingHandOver::waitFinished() {
  std::unique_lock lock(mutex_);
  finishedSignal_.wait(lock, [this] { return finished_; });
}

}  // namespace game
