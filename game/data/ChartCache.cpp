#include "game/data/ChartCache.h"

#include <map>
#include <mutex>

namespace game {

namespace {

struct Kept {
  AssetStamp stamp;
  rt::Ref<rt::Record> record;
  std::shared_ptr<const Chart> chart;
};

struct Charts {
  std::mutex lock;
  std::map<std::string, Kept, std::less<>> byId;
};

// Made on first use and kept to the end of the process (the loader thread
// may still read while the program exits).
Charts& charts() {
  static Charts* c = new Charts();
  return *c;
}

// The entry of the id at the stamp, made (or made anew) when it is not there.
Kept& entryAt(Charts& c, const std::string& id, const AssetStamp& stamp) {
  Kept& kept = c.byId[id];
  if (!(kept.stamp == stamp)) kept = Kept{stamp, nullptr, nullptr};
  return kept;
}

}  // namespace

rt::Ref<rt::Record> ChartCache::find(const std::string& id, const AssetStamp& stamp) {
  Charts& c = charts();
  std::lock_guard guard(c.lock);
  auto it = c.byId.find(id);
  if (it == c.byId.end() || !(it->second.stamp == stamp)) return nullptr;
  return it->second.record;
}

std::shared_ptr<const Chart> ChartCache::findChart(const std::string& id, const AssetStamp& stamp) {
  Charts& c = charts();
  std::lock_guard guard(c.lock);
  auto it = c.byId.find(id);
  if (it == c.byId.end() || !(it->second.stamp == stamp)) return nullptr;
  return it->second.chart;
}

void ChartCache::keep(const std::string& id, const AssetStamp& stamp, rt::Ref<rt::Record> chart) {
  Charts& c = charts();
  std::lock_guard guard(c.lock);
  entryAt(c, id, stamp).record = std::move(chart);
}

void ChartCache::keepChart(const std::string& id, const AssetStamp& stamp, std::shared_ptr<const Chart> chart) {
  Charts& c = charts();
  std::lock_guard guard(c.lock);
  entryAt(c, id, stamp).chart = std::move(chart);
}

void ChartCache::clear() {
  Charts& c = charts();
  std::lock_guard guard(c.lock);
  c.byId.clear();
}

}  // namespace game
