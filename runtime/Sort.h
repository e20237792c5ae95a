#pragma once
// Stable merge sort that stays well-defined with comparators that are not
// strict weak orders (answers that contradict each other, NaN keys): every
// step is bounded by indices, never by what the comparator says. The
// comparator returns a negative number, zero or a positive number, and equal
// elements keep their order. A per-type scratch buffer is reused, so sorting
// again allocates nothing once it has grown.
#include <utility>
#include <vector>

namespace rt {

namespace detail {
template <class T>
std::vector<T>& sortScratch() {
  thread_local std::vector<T> scratch;
  return scratch;
}
}  // namespace detail

template <class T, class Cmp>
void stableSort(std::vector<T>& v, Cmp cmp) {
  const size_t n = v.size();
  if (n < 2) return;
  constexpr size_t kRun = 8;
  // Insertion sort of short runs.
  for (size_t lo = 0; lo < n; lo += kRun) {
    size_t hi = lo + kRun < n ? lo + kRun : n;
    for (size_t i = lo + 1; i < hi; ++i) {
      size_t j = i;
      while (j > lo && cmp(v[j - 1], v[j]) > 0) {
        std::swap(v[j - 1], v[j]);
        --j;
      }
    }
  }
  if (n <= kRun) return;
  auto& buf = detail::sortScratch<T>();
  buf.resize(n);
  std::vector<T>* src = &v;
  std::vector<T>* dst = &buf;
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = lo + width < n ? lo + width : n;
      size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi) {
        // Take from the right only when it is strictly smaller: keeps stability.
        if (cmp((*src)[b], (*src)[a]) < 0) (*dst)[k++] = std::move((*src)[b++]);
        else (*dst)[k++] = std::move((*src)[a++]);
      }
      while (a < mid) (*dst)[k++] = std::move((*src)[a++]);
      while (b < hi) (*dst)[k++] = std::move((*src)[b++]);
    }
    std::swap(src, dst);
  }
  if (src != &v) {
    for (size_t i = 0; i < n; ++i) v[i] = std::move(buf[i]);
  }
  // Drop references held by the scratch copies without freeing its storage.
  for (auto& x : buf) x = T();
}

}  // namespace rt
