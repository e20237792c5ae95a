#pragma once
// Counts heap allocations made through operator new in this process (in a
// sanitizer build every allocation the sanitizer sees, malloc too). Linked
// only into benchmarks and tests that check "no allocation per frame".
#include <cstdint>

namespace gxtest {

uint64_t allocationCount() noexcept;
// Bytes asked for by those allocations (never decreases).
uint64_t allocatedBytes() noexcept;

// Allocations made while this object lived.
class AllocationScope {
 public:
  AllocationScope() noexcept : start_(allocationCount()) {}
  uint64_t count() const noexcept { return allocationCount() - start_; }

 private:
  uint64_t start_;
};

}  // namespace gxtest
