#pragma once
// Number rules shared by the whole program: int32 and double only.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

inline constexpr int32_t kIntMin = INT32_MIN;
inline constexpr int32_t kIntMax = INT32_MAX;

// Truncation toward zero keeping the low 32 bits (2^32 + 5 gives 5);
// NaN and the infinities give -2147483648. Used by floor, ceil, round, int().
int32_t toInt32(double d) noexcept;

// The conversion of a by-name write into an integer field: truncation toward
// zero, but NaN or a value outside the 32-bit range gives -2147483648.
int32_t toInt32Field(double d) noexcept;

// Truncation toward zero held at the int32 limits; NaN gives 0. For values
// read from outside input (a chart, a setting), where wrapping would turn a
// huge count into a small or negative one.
int32_t toInt32Saturating(double d) noexcept;

// floor(x + 0.5), the engine's rounding.
inline double roundHalfUp(double x) noexcept { return std::floor(x + 0.5); }
inline int32_t roundToInt(double x) noexcept { return toInt32(std::floor(x + 0.5)); }
inline int32_t floorToInt(double x) noexcept { return toInt32(std::floor(x)); }
inline int32_t ceilToInt(double x) noexcept { return toInt32(std::ceil(x)); }

// 32-bit wrapping arithmetic without signed overflow.
inline int32_t wrapAdd(int32_t a, int32_t b) noexcept { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) noexcept { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) noexcept { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t wrapNeg(int32_t a) noexcept { return int32_t(0u - uint32_t(a)); }

// Integer remainder with the sign of the dividend; a zero divisor raises
// "Mod by 0 Error.".
int32_t imod(int32_t a, int32_t b);

// "%.15g" text of a double, independent of the locale: 3.0 -> "3",
// 0.1 -> "0.1", 1e-5 -> "1e-05", 1e21 -> "1e+21", "inf", "-inf", "nan".
std::string numberToString(double d);
std::string intToString(int32_t i);

enum class IntOverflow { Wrap, Saturate };

// Integer prefix of a text: optional leading blanks, an optional sign, then
// "0x"/"0X" and hexadecimal digits or decimal digits, up to the first other
// character. Digits accumulate in 32 bits (wrapping, so "0xFFFFFFFF" is -1) or
// hold at the int32 limits. No digits gives nothing.
std::optional<int32_t> parseInt(std::string_view s, IntOverflow overflow = IntOverflow::Wrap) noexcept;

// The longest numeric prefix of a text (optional leading blanks, sign, digits,
// fraction, exponent), or NaN when there is none.
double parseFloat(std::string_view s) noexcept;

}  // namespace rt
