/*
 * Hands out texture keys and collects the keys of freed bitmaps, from whichever thread, in one
 * locked list until the renderer takes them.
 */
#include "platform/gpu/TextureSource.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::gpu {

namespace {
std::mutex gFreedLock;
std::vector<uint64_t> gFreed;
std::atomic<uint64_t> gNextKey{1};
}  // namespace

bool viewTexture(rt::Object* o, TextureView& out) {
  if (auto* s = dynamic_cast<TextureSource*>(o)) {
    out = s->textureView();
    return true;
  }
  return false;
}

void textureSourceFreed(uint64_t key) {
  std::lock_guard<std::mutex> g(gFreedLock);
  gFreed.push_back(key);
}

void takeFreedTextures(std::vector<uint64_t>& out) {
  out.clear();
  std::lock_guard<std::mutex> g(gFreedLock);
  // Needs the clear above: a swap would otherwise put the caller's old keys into the shared list.
  out.swap(gFreed);
}

uint64_t newTextureKey() { return gNextKey.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform::gpu
