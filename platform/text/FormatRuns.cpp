/*
 * Keeps a text's formats as ordered runs. apply cuts runs at the ends of its range, changes those
 * inside and merges equal neighbours again.
 */
#include "platform/text/FormatRuns.h"

#include <algorithm>

namespace platform {

void FormatRuns::reset(int32_t length, const CharFormat& format) {
  runs_.resize(length > 0 ? 1 : 0);
  if (length <= 0) return;
  FormatRun& r = runs_.front();
  r.begin = 0;
  r.end = length;
  r.format = format;
}

bool FormatRuns::isSingle(int32_t length, const CharFormat& format) const {
  if (length <= 0) return runs_.empty();
  return runs_.size() == 1 && runs_.front().begin == 0 && runs_.front().end == length &&
         runs_.front().format == format;
}

const FormatRun& FormatRuns::at(int32_t i) const {
  // Finds the first run ending after i: with [0,3) and [3,8), 3 gives the second. There must be at
  // least one run.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), i, [](int32_t v, const FormatRun& r) { return v < r.end; });
  return it == runs_.end() ? runs_.back() : *it;
}

void FormatRuns::splitAt(int32_t i) {
  for (size_t k = 0; k < runs_.size(); ++k) {
    FormatRun& r = runs_[k];
    if (r.begin < i && i < r.end) {
      // Copied before r.end changes, as the insert may invalidate r. Cutting [0,10) at 4 gives
      // [0,4) and [4,10).
      FormatRun tail{i, r.end, r.format};
      r.end = i;
      runs_.insert(runs_.begin() + std::ptrdiff_t(k) + 1, std::move(tail));
      return;
    }
  }
}

bool FormatRuns::apply(const TextFormat& f, int32_t begin, int32_t end) {
  if (begin >= end) return false;
  bool changes = false;
  for (const FormatRun& r : runs_) changes = changes || (r.end > begin && r.begin < end && r.format.changedBy(f));
  if (!changes) return false;
  // After both cuts no run straddles an end of the range, so the containment test below misses
  // nothing.
  splitAt(begin);
  splitAt(end);
  for (FormatRun& r : runs_) {
    if (r.begin >= begin && r.end <= end) r.format.apply(f);
  }
  merge();
  return true;
}

void FormatRuns::merge() {
  size_t out = 0;
  for (size_t k = 0; k < runs_.size(); ++k) {
    if (out > 0 && runs_[out - 1].format == runs_[k].format) {
      runs_[out - 1].end = runs_[k].end;
    } else {
      // A run already in place is not moved onto itself, which could lose its strings.
      if (out != k) runs_[out] = std::move(runs_[k]);
      ++out;
    }
  }
  runs_.resize(out);
}

}  // namespace platform
