/*
 * Appends text with a line break at the seam only when the base does not already end in one;
 * merging just warns and gives the base back.
 */
#include "mods/format/PlainTextParseFormat.h"

#include "mods/Modkit.h"

namespace mods {

namespace {

// "\r\n" when the first "\r" is directly followed by the first "\n".
std::string firstLineEndingOf(const std::string& text) {
  // The npos test matters: npos + 1 wraps to 0 and would match a text that starts with "\n".
  const size_t cr = text.find('\r');
  return cr != std::string::npos && text.find('\n') == cr + 1 ? "\r\n" : "\n";
}

}  // namespace

std::string PlainTextParseFormat::append(const std::string& base, const std::string& inserted, const std::string&) {
  const std::string separator = !base.empty() && base.back() == '\n' ? "" : firstLineEndingOf(base);
  return base + separator + inserted;
}

std::string PlainTextParseFormat::merge(const std::string& base, const std::string&, const std::string& id) {
  Modkit::warning("merge_error", "(" + id + ") Plain text does not support merging!");
  return base;
}

GX_DEFINE_CLASS(PlainTextParseFormat, "modkit.parse.PlainTextParseFormat") {}

}  // namespace mods
