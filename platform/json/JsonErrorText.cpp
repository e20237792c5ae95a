/*
 * Turns a failed read into one line of text. reasonOf shortens the parser's message, and invalidAt
 * sets a reason beside the line and column of a byte offset. depthOverflowAt and textAfterNul find
 * that offset by scanning the text themselves.
 */
#include "platform/json/JsonErrorText.h"

#include <algorithm>

#include "runtime/Utf8.h"

namespace platform::json {

namespace {

// A token quoted in a message is cut to this many code points: an
// unterminated string may run to the end of a large text.
constexpr size_t kTokenShown = 32;

// Sanitised before it is measured, since the cut counts code points and must not split one.
std::string shownToken(std::string_view token) {
  std::string clean = rt::utf8::sanitize(token);
  if (rt::utf8::length(clean) <= kTokenShown) return clean;
  return rt::utf8::slice(clean, 0, kTokenShown) + "\u2026";
}

}  // namespace

std::string reasonOf(const std::string& message, const std::string& token) {
  std::string reason = message;
  if (!reason.empty() && reason[0] == '[') {
    size_t end = reason.find("] ");
    if (end != std::string::npos) reason.erase(0, end + 2);
  }
  if (reason.rfind("parse error", 0) == 0) {
    size_t colon = reason.find(": ");
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  if (!token.empty()) {
    size_t at = reason.find(token);
    if (at != std::string::npos) reason.replace(at, token.size(), shownToken(token));
  }
  return rt::utf8::sanitize(reason);
}

size_t depthOverflowAt(std::string_view text, int32_t maxDepth) {
  int32_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[[" gives 2, the offset of the third bracket.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

std::string invalidAt(std::string_view text, size_t at, const std::string& reason) {
  at = std::min(at, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  size_t column = rt::utf8::length(text.substr(lineStart, at - lineStart)) + 1;
  return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (" + reason + ")";
}

std::string textAfterNul(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return {};
  return invalidAt(text, nul, "syntax error while parsing value - a NUL byte after the value; expected end of input");
}

}  // namespace platform::json
