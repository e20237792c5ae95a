/*
 * Implements text operations that count code points by way of the runtime's UTF-8 helpers, and
 * registers them by name.
 */
#include "engine/util/GxUnicodeUtil.h"

#include <algorithm>

#include "runtime/Utf8.h"

namespace gx {

int32_t GxUnicodeUtil::uLength(std::string_view s) { return int32_t(rt::utf8::length(s)); }

bool GxUnicodeUtil::uEquals(const rt::Value& a, const rt::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return a == b;
}

// Works in 64 bits so that start plus length cannot overflow. For "hello", (-3, 2) starts at 2 and
// gives "ll"; (1, -1) turns the length into 4 and gives "ello".
std::string GxUnicodeUtil::uSub(std::string_view s, int32_t start, int32_t length) {
  const int64_t len = uLength(s);
  int64_t from = start;
  int64_t count = length;
  if (from < 0) from = std::max<int64_t>(0, from + len);
  if (count < 0) count += len;
  // Catches a negative length that reaches past the beginning: for "hello", -5 becomes 0 and gives
  // "".
  if (count <= 0 || from >= len) return {};
  return rt::utf8::slice(s, size_t(from), size_t(std::min(len, from + count)));
}

std::optional<int32_t> GxUnicodeUtil::uCharCodeAt(std::string_view s, int32_t index) {
  if (index < 0) return std::nullopt;
  auto cp = rt::utf8::codeAt(s, size_t(index));
  if (!cp) return std::nullopt;
  return int32_t(*cp);
}

GX_DEFINE_CLASS(GxUnicodeUtil, "gx.util.GxUnicodeUtil") {
  c.staticMethod("uLength", &GxUnicodeUtil::uLength)
      .staticMethod("uEquals", &GxUnicodeUtil::uEquals)
      .staticMethod("uSub", &GxUnicodeUtil::uSub)
      .staticMethod("uCharCodeAt", &GxUnicodeUtil::uCharCodeAt);
}

}  // namespace gx
