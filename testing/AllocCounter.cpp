/*
 * Replaces the global operator new and delete so that allocations made through them are counted.
 * Each form of new goes through one of two helpers, which add to two shared atomic counters and
 * then take memory from the C heap. The forms of delete all end in free, which accepts blocks from
 * both helpers, and leave the counters alone.
 */
#include "testing/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gBytes{0};

void* countedAlloc(std::size_t n) {
  // Relaxed order is enough, since the counters guard no other data; a request is counted before
  // it is known to succeed.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(n, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like failure here.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* countedAlignedAlloc(std::size_t n, std::align_val_t al) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(n, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(al);
  // Rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment 16
  // become 32. The byte counter keeps the 20 asked for.
  std::size_t size = (n + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace gxtest {
uint64_t allocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }
uint64_t allocatedBytes() noexcept { return gBytes.load(std::memory_order_relaxed); }
}  // namespace gxtest

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAlignedAlloc(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
