#pragma once
// The layout of a text field: line breaking, wrap, alignment and metrics.
// The rules are fixed (platform/text/README.md, "Layout rules"): code above
// places texts by them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/FontRegistry.h"
#include "platform/text/FormatRuns.h"

namespace platform {

// One line as laid out. Indexes are code points.
struct LayoutLine {
  int32_t begin = 0;       // first code point
  int32_t end = 0;         // end of the shown code points (hanging spaces and breaks excluded)
  int32_t paragraph = 0;   // first code point of its paragraph
  int32_t x = 0;           // left edge of the first glyph's pen, field pixels
  int32_t y = 0;           // top, field pixels (the 2-pixel gutter included)
  int32_t width = 0;       // final pen position rounded up, before justification
  int64_t advance26 = 0;   // final pen position, 26.6
  int32_t height = 0;      // ascent + descent of its largest format
  int32_t ascent = 0;      // baseline = y + ascent
  bool wrapped = false;    // ended by wrap, not by a line break or the end
};

// A stretch of one line in one format.
struct LayoutRun {
  int32_t line = 0;
  int32_t begin = 0;
  int32_t end = 0;
  int32_t x = 0;      // field pixels
  int32_t width = 0;  // pixels
  double size = 0;
  int32_t color = 0;
  std::string font;   // the face used: family name
  std::string source; // the face used: asset id or file
  bool synthBold = false;
  bool synthItalic = false;
};

struct LayoutGlyph {
  int32_t x = 0;         // pen position, whole field pixels
  int32_t baseline = 0;  // field pixels
  uint32_t rgb = 0;
  Font* font = nullptr;
  GlyphKey key;
};

struct LayoutRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint32_t rgb = 0;
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  std::vector<LayoutRun> runs;
  std::vector<LayoutGlyph> glyphs;
  std::vector<LayoutRect> underlines;
  int32_t textWidth = 0;
  int32_t textHeight = 0;
  std::vector<rt::Ref<Font>> fonts;  // keeps the faces of the glyphs alive

  // Per code point scratch, kept to reuse its storage.
  struct CodeInfo {
    int32_t advance26 = 0;
    uint32_t glyph = 0;
    int32_t face = -1;  // index into faces
  };
  struct FaceInfo {
    FaceRef ref;
    int32_t size26 = 0;
    FaceMetrics metrics;
  };
  std::vector<CodeInfo> codes;
  std::vector<FaceInfo> faces;  // one per format run
};

struct LayoutInput {
  const std::u32string& text;
  const FormatRuns& formats;
  double width = 100;
  bool wordWrap = false;
  bool embedFonts = true;
};

// Breaks the text into lines and measures them (textWidth, textHeight).
void breakLines(const LayoutInput& in, TextLayout& out);
// Aligns the lines in a field of the given width and places the glyphs,
// runs and underlines.
void placeLines(const LayoutInput& in, double fieldWidth, TextLayout& out);

inline constexpr int32_t kTextGutter = 2;

}  // namespace platform
