/*
 * Turns marked-up text into plain text plus formatted spans. The input is decoded to code points
 * first, so that positions count characters and not bytes; each pair then records its blocks, the
 * markers are removed, and the recorded positions are corrected.
 */
#include "engine/render/GxTextMarkup.h"

#include "runtime/Utf8.h"

namespace gx {

namespace {

std::u32string decodeAll(std::string_view s) {
  std::u32string out;
  for (size_t pos = 0; pos < s.size();) out.push_back(rt::utf8::decode(s, pos));
  return out;
}

std::string encodeAll(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) rt::utf8::append(out, c);
  return out;
}

bool matchesAt(const std::u32string& text, size_t i, const std::u32string& marker) {
  return i + marker.size() <= text.size() && text.compare(i, marker.size(), marker) == 0;
}

std::u32string removeAll(const std::u32string& text, const std::u32string& marker) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    if (matchesAt(text, i, marker)) {
      i += marker.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// An empty marker must be kept out: it would match everywhere, and removeAll would step forward by
// 0 without end.
bool usable(const rt::Ref<GxTextFormatMarkerPair>& pair) { return pair && pair->marker && !pair->marker->empty(); }

}  // namespace

GxTextMarkup GxTextMarkup::parse(std::string_view input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules) {
  const std::u32string text = decodeAll(input);
  struct Found {
    rt::Ref<GxTextFormat> format;
    int32_t markerLength;
    int32_t start;
    int32_t end;
  };
  std::vector<Found> found;

  // Every pair scans the whole input with all markers still in it.
  for (const auto& pair : rules) {
    if (!usable(pair) || !pair->format) continue;
    const std::u32string marker = decodeAll(*pair->marker);
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (!matchesAt(text, i, marker)) continue;
      if (open) {
        // The last entry belongs to this pair, because open is true only after this pair has
        // pushed one.
        found.back().end = int32_t(i);
      } else {
        found.push_back({pair->format, int32_t(marker.size()), int32_t(i), -1});
      }
      open = !open;
    }
  }

  std::u32string plain = text;
  for (const auto& pair : rules)
    if (usable(pair)) plain = removeAll(plain, decodeAll(*pair->marker));

  // Each marker taken out moves every later start and end back by its length.
  auto shiftAfter = [&found](int32_t d, int32_t m) {
    for (Found& f : found) {
      if (f.start > d) f.start -= m;
      if (f.end > d) f.end -= m;
    }
  };
  // With marker "*", "a*b*c" is found as start 1, end 3. Removing the opening marker moves the end
  // to 2, and the closing one moves nothing more, so the span 1 to 2 covers "b" in "abc".
  for (size_t k = 0; k < found.size(); ++k) {
    shiftAfter(found[k].start, found[k].markerLength);
    if (found[k].end != -1) shiftAfter(found[k].end, found[k].markerLength);
  }

  GxTextMarkup result;
  result.text = encodeAll(plain);
  for (const Found& f : found) result.blocks.push_back({f.format, f.start, f.end});
  return result;
}

}  // namespace gx
