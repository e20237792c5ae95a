/*
 * Reads and writes UTF-8 one code point at a time, with decode as the single place that judges
 * whether bytes are well formed. The counting, slicing, checking and repairing functions walk a
 * text by calling it until the byte position reaches the end. Since it reads the byte at pos
 * unchecked, callers test pos against the size first. An index lookup walks from the start of the
 * text, so its cost grows with the index.
 */
#include "runtime/Utf8.h"

namespace rt::utf8 {

char32_t decode(std::string_view s, size_t& pos) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  unsigned char c = p[pos];
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int len;
  char32_t cp;
  char32_t min;
  // min is the smallest value that needs this many bytes; it exposes overlong forms, such as C0
  // 80, which would decode to 0.
  if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
  else {
    ++pos;
    return kReplacement;
  }
  // A cut-off sequence uses up one byte, not the rest: a text ending in E2 82 gives two
  // replacements.
  if (pos + size_t(len) > n) {
    ++pos;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char cc = p[pos + size_t(k)];
    // Stepping past the lead byte alone lets the offending byte be decoded afresh: E2 28 yields
    // U+FFFD, then "(".
    if ((cc & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += size_t(len);
  return cp;
}

size_t length(std::string_view s) noexcept {
  size_t count = 0;
  for (size_t pos = 0; pos < s.size(); ++count) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) ++pos;
    else decode(s, pos);
  }
  return count;
}

size_t byteOffset(std::string_view s, size_t cp) noexcept {
  size_t pos = 0;
  for (size_t i = 0; i < cp && pos < s.size(); ++i) decode(s, pos);
  return pos;
}

std::string slice(std::string_view s, size_t start, size_t end) {
  if (end <= start) return {};
  size_t b = byteOffset(s, start);
  size_t pos = b;
  // Continues from b, so the part before start is walked once.
  for (size_t i = start; i < end && pos < s.size(); ++i) decode(s, pos);
  return std::string(s.substr(b, pos - b));
}

std::optional<char32_t> codeAt(std::string_view s, size_t cp) noexcept {
  size_t pos = byteOffset(s, cp);
  if (pos >= s.size()) return std::nullopt;
  return decode(s, pos);
}

void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string fromCodePoint(char32_t cp) {
  std::string s;
  append(s, cp);
  return s;
}

bool isValid(std::string_view s) noexcept {
  for (size_t pos = 0; pos < s.size();) {
    size_t before = pos;
    char32_t c = decode(s, pos);
    // A real U+FFFD in the text is three bytes long, while a failed decode advances by one.
    if (c == kReplacement && !(pos - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

std::string sanitize(std::string_view s) {
  if (isValid(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) append(out, decode(s, pos));
  return out;
}

}  // namespace rt::utf8
