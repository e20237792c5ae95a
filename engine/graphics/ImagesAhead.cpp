#include "engine/graphics/ImagesAhead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/graphics/BitmapFrontEnd.h"
#include "runtime/Error.h"

namespace gx {

namespace {

struct Slot {
  std::string id;
  uint64_t generation = 0;  // the catalogue's when started
  bool taken = false;  // by a worker or by take()
  bool done = false;
  rt::Ref<platform::BitmapData> bitmap;
};

struct Workers {
  std::mutex lock;
  std::condition_variable decoded;
  std::vector<std::shared_ptr<Slot>> slots;  // started and not taken, in start order
  std::deque<std::shared_ptr<Slot>> queue;    // not picked up yet
  std::vector<std::thread> threads;
  size_t running = 0;
};

// Kept to the end of the process; the workers are joined at exit, before the
// catalogue they read goes.
Workers& workers() {
  static Workers* w = new Workers();
  return *w;
}

size_t maxWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores ? cores : 1, 1, 4);
}

uint64_t generation() {
  GxAssetCatalogue* assets = BitmapFrontEnd::assets();
  return assets ? assets->generation() : 0;
}

void finish(Slot& slot, rt::Ref<platform::BitmapData> bitmap) {
  Workers& w = workers();
  {
    std::lock_guard hold(w.lock);
    slot.bitmap = std::move(bitmap);
    slot.done = true;
  }
  w.decoded.notify_all();
}

void work() {
  Workers& w = workers();
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::lock_guard hold(w.lock);
      if (w.queue.empty()) {
        --w.running;
        return;
      }
      slot = std::move(w.queue.front());
      w.queue.pop_front();
      slot->taken = true;
    }
    finish(*slot, ImagesAhead::read(slot->id));
  }
}

// Joins the workers that have stopped (called with the lock not held).
void joinStopped(bool all) {
  Workers& w = workers();
  std::vector<std::thread> threads;
  {
    std::lock_guard hold(w.lock);
    if (!all && w.running > 0) return;
    threads.swap(w.threads);
  }
  for (std::thread& t : threads) t.join();
}

void joinAtExit() {
  ImagesAhead::clear();
}

}  // namespace

void ImagesAhead::start(const std::vector<std::string>& ids) {
  static const bool registered = (std::atexit(joinAtExit), true);
  (void)registered;
  joinStopped(false);
  rt::Ref<BitmapFrontEnd> cache = BitmapFrontEnd::instance();
  Workers& w = workers();
  std::lock_guard hold(w.lock);
  std::vector<std::shared_ptr<Slot>> kept;
  for (const std::string& id : ids) {
    if (std::any_of(kept.begin(), kept.end(), [&](const auto& s) { return s->id == id; })) continue;
    auto old = std::find_if(w.slots.begin(), w.slots.end(), [&](const auto& s) { return s->id == id; });
    if (old != w.slots.end()) {
      kept.push_back(*old);
      continue;
    }
    if (cache->checkCache(id)) continue;  // kept across the switch instead
    auto slot = std::make_shared<Slot>();
    slot->id = id;
    slot->generation = generation();
    kept.push_back(slot);
    w.queue.push_back(slot);
  }
  // What is no longer asked for is not decoded (one being decoded finishes
  // and goes).
  std::erase_if(w.queue, [&](const auto& s) { return std::find(kept.begin(), kept.end(), s) == kept.end(); });
  w.slots = std::move(kept);
  while (w.running < std::min(maxWorkers(), w.queue.size())) {
    ++w.running;
    w.threads.emplace_back(work);
  }
}

bool ImagesAhead::ready() {
  Workers& w = workers();
  std::lock_guard hold(w.lock);
  return std::all_of(w.slots.begin(), w.slots.end(), [](const auto& s) { return s->done; });
}

std::optional<rt::Ref<platform::BitmapData>> ImagesAhead::take(std::string_view id) {
  Workers& w = workers();
  std::shared_ptr<Slot> slot;
  bool decodeHere = false;
  {
    std::lock_guard hold(w.lock);
    auto it = std::find_if(w.slots.begin(), w.slots.end(), [&](const auto& s) { return s->id == id; });
    if (it == w.slots.end()) return std::nullopt;
    slot = *it;
    w.slots.erase(it);
    if (!slot->taken) {
      // Not picked up yet: decoded here rather than waited for.
      std::erase(w.queue, slot);
      slot->taken = decodeHere = true;
    }
  }
  // A library registered since (the mod loader's) may answer the id with
  // another file: what was read before is not used.
  if (slot->generation != generation()) return std::nullopt;
  if (decodeHere) return read(slot->id);
  std::unique_lock hold(w.lock);
  w.decoded.wait(hold, [&] { return slot->done; });
  return slot->bitmap;
}

rt::Ref<platform::BitmapData> ImagesAhead::read(const std::string& id) {
  GxAssetCatalogue* assets = BitmapFrontEnd::assets();
  if (!assets || !assets->exists(id)) return nullptr;
  try {
    return assets->getBitmapData(id);
  } catch (const rt::KitError&) {
    return nullptr;
  }
}

void ImagesAhead::clear() {
  Workers& w = workers();
  {
    std::lock_guard hold(w.lock);
    w.queue.clear();
    w.slots.clear();
  }
  joinStopped(true);
}

size_t ImagesAhead::pending() {
  Workers& w = workers();
  std::lock_guard hold(w.lock);
  return w.slots.size();
}

}  // namespace gx
