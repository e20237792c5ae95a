#pragma once
// The resolved format of one code point: every attribute has a value.
#include <cstdint>
#include <string>

#include "platform/text/TextFormat.h"

namespace platform {

struct CharFormat {
  std::string font;
  double size = 12;
  int32_t color = 0;  // as given; drawing uses the low 24 bits
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::string url;
  std::string target;
  TextFormatAlign align = TextFormatAlign::LEFT;

  bool operator==(const CharFormat&) const = default;

  // Takes the attributes the format has (its size already checked).
  void apply(const TextFormat& f);
  // Whether apply(f) would change this format.
  bool changedBy(const TextFormat& f) const;
  // A text format with every attribute set from this one.
  rt::Ref<TextFormat> toTextFormat() const;

  static constexpr double kMaxSize = 1000;
};

// The format to apply in place of f: a size that is NaN or not positive is
// dropped (the old sizes stay) and a size above CharFormat::kMaxSize is
// clamped, each with one diagnostic line. Returns f itself when its size is
// fine, else a corrected copy.
rt::Ref<TextFormat> checkedFormat(const rt::Ref<TextFormat>& f);

}  // namespace platform
