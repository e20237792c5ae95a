/*
 * Runs the number readers for their memory accesses alone, dropping the results, then compares the
 * UTF-8 functions with each other on the same bytes.
 */
#include "fuzz/NumbersCheck.h"

#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

namespace gxfuzz {

std::string checkNumbers(std::string_view s) {
  (void)rt::parseInt(s);
  (void)rt::parseInt(s, rt::IntOverflow::Saturate);
  (void)rt::numberToString(rt::parseFloat(s));
  const size_t n = rt::utf8::length(s);
  const std::string clean = rt::utf8::sanitize(s);
  if (!rt::utf8::isValid(clean)) return "sanitized text is not valid UTF-8";
  if (rt::utf8::length(clean) != n) return "sanitizing changed the length";
  if (rt::utf8::isValid(s) && clean != s) return "sanitizing changed valid text";
  // With n = 10 the slice starts at 3 and must hold 7 code points.
  if (rt::utf8::length(rt::utf8::slice(s, n / 3, n)) != n - n / 3) return "a slice lost or gained code points";
  return {};
}

}  // namespace gxfuzz
