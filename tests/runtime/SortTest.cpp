/*
 * Checks rt::stableSort from three sides: equal keys keep their input order, comparators that
 * contradict themselves lose no element, and a comparator that returns 0 throughout leaves the
 * input unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/Sort.h"

namespace {
struct Item {
  double key;
  int order;
};
int byKey(const Item& a, const Item& b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); }
}  // namespace

TEST(Sort, StableAcrossRunsAndMerges) {
  std::vector<Item> v;
  std::mt19937 rng(7);
  // 1000 items over ten keys make ties certain, and order records the push position, so stability
  // shows as rising order within a key.
  for (int i = 0; i < 1000; ++i) v.push_back({double(rng() % 10), i});
  rt::stableSort(v, byKey);
  for (size_t i = 1; i < v.size(); ++i) {
    ASSERT_LE(v[i - 1].key, v[i].key);
    if (v[i - 1].key == v[i].key) {
      ASSERT_LT(v[i - 1].order, v[i].order);
    }
  }
}

TEST(Sort, ToleratesInconsistentComparators) {
  std::vector<Item> v;
  for (int i = 0; i < 100; ++i) v.push_back({i % 3 == 0 ? std::nan("") : double(100 - i), i});
  rt::stableSort(v, byKey);  // NaN compares "equal" to everything
  EXPECT_EQ(v.size(), 100u);
  std::vector<int> r(200);
  for (int i = 0; i < 200; ++i) r[size_t(i)] = i;
  std::mt19937 rng(1);
  rt::stableSort(r, [&](int, int) { return int(rng() % 3) - 1; });  // random answers
  // Sorting back to 0..199 shows that no element was lost or doubled, whatever order the random
  // answers left.
  std::sort(r.begin(), r.end());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(r[size_t(i)], i);  // a permutation survives
}

TEST(Sort, AlwaysZeroKeepsOrder) {
  std::vector<int> v = {5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 11, 10};
  auto before = v;
  rt::stableSort(v, [](int, int) { return 0; });
  EXPECT_EQ(v, before);
}
