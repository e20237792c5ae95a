#include "runtime/LiveArray.h"

#include <map>
#include <mutex>

namespace rt::detail {

namespace {
using Key = std::pair<const Object*, const void*>;
// Held views by (holder, tag): a read while a view is held answers that view.
// The views themselves remove their entries when the last reference goes.
struct ViewCache {
  std::mutex lock;
  std::map<Key, Object*> views;
};
ViewCache& cache() {
  static ViewCache* c = new ViewCache();  // outlives views freed at exit
  return *c;
}
}  // namespace

Object* findLiveView(const Object* holder, const void* tag) noexcept {
  auto& c = cache();
  std::lock_guard<std::mutex> g(c.lock);
  auto it = c.views.find(Key{holder, tag});
  return it == c.views.end() ? nullptr : it->second;
}

void rememberLiveView(const Object* holder, const void* tag, Object* view) {
  auto& c = cache();
  std::lock_guard<std::mutex> g(c.lock);
  c.views[Key{holder, tag}] = view;
}

void forgetLiveView(const Object* holder, const void* tag) noexcept {
  auto& c = cache();
  std::lock_guard<std::mutex> g(c.lock);
  c.views.erase(Key{holder, tag});
}

}  // namespace rt::detail
