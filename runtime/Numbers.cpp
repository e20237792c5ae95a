/*
 * Converts between doubles, int32 values and text. The three double-to-int conversions differ in
 * what they do with values that do not fit: wrap, give the minimum, or hold at the nearest limit.
 * Both parsers skip blanks, set the sign aside, scan the longest numeric prefix and ignore what
 * follows.
 */
#include "runtime/Numbers.h"

#include <charconv>
#include <cstring>

#include "runtime/Error.h"

namespace rt {

int32_t toInt32(double d) noexcept {
  if (!std::isfinite(d)) return kIntMin;
  double t = std::trunc(d);
  // Converting a double beyond the int64 range is undefined, so huge values are reduced before the
  // cast.
  if (std::fabs(t) >= 9.2e18) t = std::fmod(t, 4294967296.0);  // keeps the low 32 bits exactly
  return int32_t(uint32_t(uint64_t(int64_t(t))));
}

int32_t toInt32Field(double d) noexcept {
  if (std::isnan(d)) return kIntMin;
  double t = std::trunc(d);
  // Tested after truncation, so 2147483647.9 still gives 2147483647.
  if (t < -2147483648.0 || t > 2147483647.0) return kIntMin;
  return int32_t(t);
}

int32_t toInt32Saturating(double d) noexcept {
  if (std::isnan(d)) return 0;
  if (d <= -2147483648.0) return kIntMin;
  if (d >= 2147483647.0) return kIntMax;
  return int32_t(std::trunc(d));
}

int32_t imod(int32_t a, int32_t b) {
  if (b == 0) throw Error(kModByZero);
  if (b == -1) return 0;  // INT_MIN % -1 would trap
  return a % b;
}

std::string numberToString(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

std::string intToString(int32_t i) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, i);
  return std::string(buf, r.ptr);
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // In base 10 the letter a has value 10 and is rejected, so "12ab" stops at 12.
  return v < base ? v : -1;
}
}  // namespace

std::optional<int32_t> parseInt(std::string_view s, IntOverflow overflow) noexcept {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int base = 10;
  // The prefix counts only with a hexadecimal digit after it; "0xg" is read as decimal 0, ending
  // at the x.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
      i + 2 < s.size() && digitValue(s[i + 2], 16) >= 0) {
    base = 16;
    i += 2;
  }
  uint32_t acc = 0;
  uint64_t exact = 0;  // for saturation
  bool any = false;
  for (; i < s.size(); ++i) {
    int dv = digitValue(s[i], base);
    if (dv < 0) break;
    any = true;
    acc = acc * uint32_t(base) + uint32_t(dv);
    // Growth stops once the value passes 32 bits, so it cannot overflow 64 bits, yet it already
    // exceeds both int32 limits.
    if (exact <= 0xFFFFFFFFull) exact = exact * uint64_t(base) + uint64_t(dv);
  }
  if (!any) return std::nullopt;
  if (overflow == IntOverflow::Saturate) {
    if (base == 16 && !neg) return int32_t(acc);  // hexadecimal is a bit pattern
    // Negated in 64 bits. A negative hexadecimal text is held at the limit too: "-0xFFFFFFFF"
    // gives -2147483648.
    if (neg) return exact >= 2147483648ull ? kIntMin : int32_t(-int64_t(exact));
    return exact > 2147483647ull ? kIntMax : int32_t(exact);
  }
  return neg ? wrapNeg(int32_t(acc)) : int32_t(acc);
}

double parseFloat(std::string_view s) noexcept {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  size_t start = i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  size_t numStart = i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nan("");
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An exponent is taken only when it has a digit; "2e+" leaves i at the e and reads as 2.
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  (void)start;
  double v = 0;
  // from_chars accepts no leading plus, so it starts after the sign, which is applied on return.
  auto r = std::from_chars(s.data() + numStart, s.data() + i, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinity or zero, by the exponent's sign.
    std::string_view num = s.substr(numStart, i - numStart);
    size_t e = num.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
    v = tiny ? 0.0 : HUGE_VAL;
  }
  return neg ? -v : v;
}

}  // namespace rt
