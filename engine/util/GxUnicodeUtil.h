#pragma once
// Text operations counted in code points. Text is UTF-8; in malformed input
// each invalid byte counts as one code point and reads as U+FFFD, and no read
// passes the end.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ClassBuilder.h"

namespace gx {

class GxUnicodeUtil : public rt::Object {
  GX_CLASS(GxUnicodeUtil, rt::Object)
 public:
  static int32_t uLength(std::string_view s);
  // Both null, or the same characters.
  static bool uEquals(const rt::Value& a, const rt::Value& b);
  // A negative start counts back from the end (clamped to 0); a negative
  // length counts back from the end of the whole text; the result runs for
  // length code points or to the end.
  static std::string uSub(std::string_view s, int32_t start, int32_t length);
  // The code point at that index, or nothing when the index is negative or
  // past the end.
  static std::optional<int32_t> uCharCodeAt(std::string_view s, int32_t index);
};

}  // namespace gx
