/*
 * Joins and cleans paths and cuts, searches and trims text by code point. Callers pass and receive
 * code point indices, while the searches run on bytes, so indexAt and byteAt translate at the
 * border. uSplit and uJoin carry the replacing and the path popping, and the endline trims repeat
 * the single trims until nothing changes. The functions share no state and return new strings,
 * leaving their arguments as they were.
 */
#include "mods/util/Util.h"

#include <algorithm>

#include "runtime/TextCase.h"
#include "runtime/Utf8.h"

namespace mods {

namespace {

// Code point index of a byte offset.
int32_t indexAt(const std::string& s, size_t byte) {
  // Counts the code points ahead of the byte: after one two-byte character, byte 2 is index 1.
  return int32_t(rt::utf8::length(std::string_view(s).substr(0, byte)));
}

// A negative index counts as 0; it is raised before the cast, which would turn -1 into a huge
// offset.
size_t byteAt(const std::string& s, int32_t cp) { return rt::utf8::byteOffset(s, size_t(std::max(cp, 0))); }

}  // namespace

std::string Util::stripAssetsPrefix(const std::string& id) {
  return id.starts_with("assets/") ? id.substr(7) : id;
}

std::string Util::pathJoin(const std::string& a, const std::string& b) {
  // An empty a counts as ending in a slash, so joining "" and "b" gives "b" and not "/b".
  const bool aEnds = a.empty() || a.back() == '/' || a.back() == '\\';
  const bool bBegins = !b.empty() && (b.front() == '/' || b.front() == '\\');
  // When both sides bring a slash, as in "a/" and "/b", the doubled one is left to cleanSlashes.
  return cleanSlashes(aEnds || bBegins ? a + b : a + "/" + b);
}

std::string Util::cleanSlashes(const std::string& path) {
  std::string forward = path;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  std::string out;
  out.reserve(forward.size());
  for (size_t i = 0; i < forward.size(); ++i) {
    out += forward[i];
    // The skipped slash is not compared with the one after it, so "a///b" becomes "a//b".
    if (forward[i] == '/' && i + 1 < forward.size() && forward[i + 1] == '/') ++i;  // "//" becomes "/"
  }
  return out;
}

std::string Util::uCat(const std::string& a, const std::string& b) { return a + b; }

std::string Util::uCharAt(const std::string& s, int32_t pos) {
  if (pos < 0 || pos >= uLength(s)) return "";
  return rt::utf8::slice(s, size_t(pos), size_t(pos) + 1);
}

std::string Util::uJoin(const std::vector<std::string>& parts, const std::string& separator) {
  size_t size = 0;
  // Counts one separator more than is written, which is harmless for a reservation.
  for (const std::string& part : parts) size += part.size() + separator.size();
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::string Util::uCombine(const std::vector<std::string>& parts) { return uJoin(parts, ""); }

std::string Util::uExtension(const std::string& path, bool lowerCase) {
  const size_t dot = path.rfind('.');
  // Without a dot the whole path is returned, so "readme" gives "readme".
  std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
  return lowerCase ? rt::toLowerCase(ext) : ext;
}

int32_t Util::uIndexOf(const std::string& s, const std::string& searched, std::optional<int32_t> start) {
  const size_t from = start ? byteAt(s, *start) : 0;
  const size_t at = s.find(searched, from);
  return at == std::string::npos ? -1 : indexAt(s, at);
}

int32_t Util::uLastIndexOf(const std::string& s, const std::string& searched, std::optional<int32_t> start) {
  // Needed because byteAt would raise a negative start to 0 and allow a match there; uIndexOf does
  // treat a negative start as 0.
  if (start && *start < 0) return -1;
  // The start is the last place where a match may begin, though the match may run past it.
  const size_t from = start ? byteAt(s, *start) : std::string::npos;
  const size_t at = s.rfind(searched, from);
  return at == std::string::npos ? -1 : indexAt(s, at);
}

int32_t Util::uLength(const std::string& s) { return int32_t(rt::utf8::length(s)); }

std::string Util::uPathPop(const std::string& path) {
  std::vector<std::string> parts = uSplit(path, "/");
  // uSplit gives at least one part for a non-empty separator, so there is one to pop. "a/b/c"
  // gives "a/b", and a bare "c" gives "".
  parts.pop_back();
  return uJoin(parts, "/");
}

std::string Util::uTrimFinalCharIf(const std::string& s, const std::string& c) {
  return !c.empty() && s.ends_with(c) ? s.substr(0, s.size() - c.size()) : s;
}

std::string Util::uTrimFinalEndlines(const std::string& s) {
  std::string out = s;
  // Each pass takes at most one "\n" and then one "\r", so "a\r\n\r\n" needs two passes and a
  // third that finds nothing to do.
  for (std::string before; before != out;) {
    before = out;
    out = uTrimFinalCharIf(uTrimFinalCharIf(out, "\n"), "\r");
  }
  return out;
}

std::string Util::uTrimFirstCharIf(const std::string& s, const std::string& c) {
  return !c.empty() && s.starts_with(c) ? s.substr(c.size()) : s;
}

std::string Util::uTrimFirstEndlines(const std::string& s) {
  std::string out = s;
  for (std::string before; before != out;) {
    before = out;
    // For a leading "\r\n" the first pass removes the "\r" and the second the "\n".
    out = uTrimFirstCharIf(uTrimFirstCharIf(out, "\n"), "\r");
  }
  return out;
}

std::vector<std::string> Util::uSplit(const std::string& s, const std::string& separator) {
  std::vector<std::string> parts;
  // An empty separator splits into code points. It cannot go through the loop below, where an
  // empty match would never move from forward.
  if (separator.empty()) {
    for (int32_t i = 0, n = uLength(s); i < n; ++i) parts.push_back(uCharAt(s, i));
    return parts;
  }
  size_t from = 0;
  for (size_t at; (at = s.find(separator, from)) != std::string::npos; from = at + separator.size())
    parts.push_back(s.substr(from, at - from));
  // The rest is added even when empty, so "a,,b," gives "a", "", "b" and "".
  parts.push_back(s.substr(from));
  return parts;
}

std::string Util::uSplitReplace(const std::string& s, const std::string& searched, const std::string& replacement) {
  // An empty searched text must stop here, or uSplit would cut between all code points and the
  // replacement would land in each gap.
  if (searched.empty() || s.find(searched) == std::string::npos) return s;
  return uJoin(uSplit(s, searched), replacement);
}

std::string Util::uSubstr(const std::string& s, int32_t start, std::optional<int32_t> length) {
  const int32_t n = uLength(s);
  // A negative start counts from the end and stops at 0: with five code points, -2 becomes 3 and
  // -9 becomes 0.
  if (start < 0) start = std::max(0, n + start);
  const int32_t count = length ? *length : n;
  if (count <= 0 || start >= n) return "";
  // The sum is taken in 64 bits because start plus a very large length would overflow int32_t.
  return rt::utf8::slice(s, size_t(start), size_t(std::min<int64_t>(int64_t(start) + count, n)));
}

std::string Util::uSubstring(const std::string& s, int32_t start, std::optional<int32_t> end) {
  const int32_t n = uLength(s);
  int32_t from = std::clamp(start, 0, n);
  int32_t to = std::clamp(end.value_or(n), 0, n);
  // Reversed bounds are swapped, so 4 and 1 on "hello" give "ell". A negative bound was clamped to
  // 0 above and does not count from the end as in uSubstr.
  if (from > to) std::swap(from, to);
  return rt::utf8::slice(s, size_t(from), size_t(to));
}

}  // namespace mods
