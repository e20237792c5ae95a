// The allocation count of a sanitizer build, which owns operator new: the
// sanitizer's allocation hook counts instead, and it sees malloc as well.
#include <atomic>
#include <cstddef>

#include "testing/AllocCounter.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                          void (*freeHook)(const volatile void*));

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gBytes{0};

void onMalloc(const volatile void*, size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(n, std::memory_order_relaxed);
}
void onFree(const volatile void*) {}

// Installed as the program starts: the library is linked only where the count is read.
const int gInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace

namespace gxtest {
uint64_t allocationCount() noexcept {
  (void)gInstalled;
  return gAllocations.load(std::memory_order_relaxed);
}
uint64_t allocatedBytes() noexcept { return gBytes.load(std::memory_order_relaxed); }
}  // namespace gxtest
