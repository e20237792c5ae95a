#pragma once
// Text is UTF-8 in std::string. Everywhere in the program, the "length" of a
// text and an "index" into it count code points. In malformed input each
// invalid byte counts as one code point and reads as U+FFFD; no read passes
// the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at byte offset pos and advances pos by at least one.
char32_t decode(std::string_view s, size_t& pos) noexcept;
// Code points in s.
size_t length(std::string_view s) noexcept;
// Byte offset of code point index cp (s.size() when cp >= length).
size_t byteOffset(std::string_view s, size_t cp) noexcept;
// Code points [start, end) as text; indexes are clamped to the length.
std::string slice(std::string_view s, size_t start, size_t end);
// The code point at index cp, or nothing past the end.
std::optional<char32_t> codeAt(std::string_view s, size_t cp) noexcept;
// Appends a code point; values outside 0..0x10FFFF and surrogates append U+FFFD.
void append(std::string& out, char32_t cp);
std::string fromCodePoint(char32_t cp);
bool isValid(std::string_view s) noexcept;
// The same text with every invalid byte replaced by U+FFFD.
std::string sanitize(std::string_view s);

}  // namespace rt::utf8
