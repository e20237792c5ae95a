#pragma once
// The formats of a text's code points, held as runs of equal formats that
// cover [0, length) without gaps.
#include <cstdint>
#include <vector>

#include "platform/text/CharFormat.h"

namespace platform {

struct FormatRun {
  int32_t begin = 0;
  int32_t end = 0;  // exclusive
  CharFormat format;
  bool operator==(const FormatRun&) const = default;
};

class FormatRuns {
 public:
  // Every code point of a text of the given length takes one format. The
  // run keeps the storage of the one it replaces.
  void reset(int32_t length, const CharFormat& format);
  // Whether reset(length, format) would give these runs.
  bool isSingle(int32_t length, const CharFormat& format) const;
  // Applies the attributes the format has to the code points [begin, end);
  // the range must lie within the text. False, with nothing touched, when
  // no code point of the range changes.
  bool apply(const TextFormat& f, int32_t begin, int32_t end);
  // Joins neighbouring runs of equal formats (after mutableRuns edits).
  void merge();
  // Runs in order; empty for an empty text.
  const std::vector<FormatRun>& runs() const { return runs_; }
  std::vector<FormatRun>& mutableRuns() { return runs_; }
  // The run holding code point i (i within the text).
  const FormatRun& at(int32_t i) const;
  int32_t length() const { return runs_.empty() ? 0 : runs_.back().end; }
  bool operator==(const FormatRuns&) const = default;

 private:
  void splitAt(int32_t i);
  std::vector<FormatRun> runs_;
};

}  // namespace platform
