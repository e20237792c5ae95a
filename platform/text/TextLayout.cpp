/*
 * Turns code points and format runs into positioned lines, glyphs, runs and underlines, in two
 * passes over one TextLayout. breakLines finds a face and an advance per code point, splits the
 * text into lines and totals their size; placeLines reads those results to align and place
 * everything. It must follow a breakLines for the same text and formats, though the field width
 * may be settled in between. Advances add up in 26.6 fixed point, 64 units to a pixel, and
 * positions are rounded only on output.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// Any started pixel counts whole: 64 units give 1 and 65 give 2.
int32_t ceilPx(int64_t v26) { return int32_t((v26 + 63) >> 6); }
// Halves go up: 96 units (1.5 pixels) give 2 and -96 give -1.
int32_t roundPx(int64_t v26) { return int32_t((v26 + 32) >> 6); }

int32_t toSize26(double size) { return int32_t(std::lround(size * 64)); }

// The largest whole number of pixels a line may take, in 26.6 (negative when
// the field is narrower than its gutters: then nothing fits).
int64_t wrapLimit26(double fieldWidth) {
  // A 100-pixel field leaves 96 pixels, returned as 6144 units. The cap below keeps the integer
  // cast in range for huge widths.
  double avail = std::floor(fieldWidth - 2 * kTextGutter);
  if (!(avail >= 0)) return -1;
  return int64_t(std::min(avail, 1e9)) * 64;
}

// Fills one face per format run, in run order. A run whose face is not resolved still gets an
// entry, so a code point's face number indexes both the faces and the format runs.
void resolveFaces(const LayoutInput& in, TextLayout& out) {
  FontRegistry& reg = FontRegistry::get();
  const auto& runs = in.formats.runs();
  out.faces.clear();
  out.fonts.clear();
  for (const FormatRun& r : runs) {
    TextLayout::FaceInfo fi;
    fi.ref = reg.resolve(r.format.font, r.format.bold, r.format.italic, in.embedFonts);
    fi.size26 = toSize26(r.format.size);
    if (fi.ref) {
      fi.metrics = fi.ref.font->metrics(fi.size26);
      out.fonts.emplace_back(fi.ref.font);
    }
    out.faces.push_back(fi);
  }
  out.codes.assign(in.text.size(), {});
  GlyphCache& cache = reg.glyphs();
  size_t k = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextLayout::FaceInfo& fi = out.faces[r];
    uint8_t synth = uint8_t((fi.ref.synthBold ? 1 : 0) | (fi.ref.synthItalic ? 2 : 0));
    for (; k < size_t(runs[r].end) && k < in.text.size(); ++k) {
      TextLayout::CodeInfo& ci = out.codes[k];
      ci.face = int32_t(r);
      char32_t c = in.text[k];
      // Line breaks and code points without a font keep an advance of 0, but their face number is
      // already set, and measureHeight needs it to size the line.
      if (!fi.ref || isBreak(c)) continue;
      ci.glyph = fi.ref.font->glyphIndex(c);
      ci.advance26 = cache.get(*fi.ref.font, GlyphKey{fi.ref.font->id(), fi.size26, ci.glyph, synth}).advance26;
    }
  }
}

// Height and ascent of the largest format among the code points [b, e).
void measureHeight(const TextLayout& out, int32_t b, int32_t e, LayoutLine& line) {
  for (int32_t i = b; i < e; ++i) {
    int32_t f = out.codes[size_t(i)].face;
    if (f < 0) continue;
    const FaceMetrics& m = out.faces[size_t(f)].metrics;
    // Height and ascent come from the same face and are not mixed: 10 + 2 against 8 + 5 gives
    // height 13 with ascent 8. On a tie the earlier face stays.
    if (m.ascent + m.descent > line.height) {
      line.height = m.ascent + m.descent;
      line.ascent = m.ascent;
    }
  }
}

}  // namespace

void breakLines(const LayoutInput& in, TextLayout& out) {
  resolveFaces(in, out);
  out.lines.clear();
  const std::u32string& t = in.text;
  const int32_t n = int32_t(t.size());
  const int64_t limit26 = wrapLimit26(in.width);
  if (n == 0) {
    // An empty text still has one line, of zero height.
    out.lines.push_back(LayoutLine{});
    out.textWidth = out.textHeight = 0;
    return;
  }
  int32_t p = 0;
  while (true) {
    int32_t pEnd = p;
    while (pEnd < n && !isBreak(t[size_t(pEnd)])) ++pEnd;
    // A "\r\n" pair is one break of length 2, so it does not produce an extra empty line. Length 0
    // marks the end of the text.
    int32_t breakLen = pEnd >= n ? 0 : (t[size_t(pEnd)] == U'\r' && pEnd + 1 < n && t[size_t(pEnd) + 1] == U'\n') ? 2 : 1;
    size_t firstLine = out.lines.size();
    int32_t ls = p;
    if (ls == pEnd) {
      // An empty paragraph: as high as its line break, or the one before it.
      LayoutLine line;
      line.begin = line.end = line.paragraph = p;
      int32_t ref = pEnd < n ? pEnd : n - 1;
      measureHeight(out, ref, ref + 1, line);
      out.lines.push_back(line);
    }
    while (ls < pEnd) {
      int64_t pen = 0;
      int32_t lastSpace = -1;
      int32_t j = ls;
      int32_t shownEnd = pEnd, next = pEnd;
      bool wrapped = false;
      // The j > ls test below lets each line take at least one code point even when nothing fits,
      // which keeps the outer loop moving forward.
      for (; j < pEnd; ++j) {
        char32_t c = t[size_t(j)];
        int64_t newPen = pen + out.codes[size_t(j)].advance26;
        // Spaces never break a line: they hang past its end.
        if (in.wordWrap && c != U' ' && newPen > limit26 && j > ls) {
          wrapped = true;
          // With a limit of 40 pixels, letters of 10 and a space of 5, "aa bb" overflows at the
          // last b (45). The line shows [0, 2), the space is dropped, and the next line starts at
          // 3.
          if (lastSpace >= ls) {
            shownEnd = lastSpace;
            while (shownEnd > ls && t[size_t(shownEnd) - 1] == U' ') --shownEnd;
            next = lastSpace + 1;
          } else {
            shownEnd = next = j;  // an overlong word breaks after its last fitting code point
          }
          break;
        }
        if (c == U' ') lastSpace = j;
        pen = newPen;
      }
      LayoutLine line;
      line.begin = ls;
      line.end = shownEnd;
      line.paragraph = p;
      line.wrapped = wrapped;
      int64_t w26 = 0;
      for (int32_t i = ls; i < shownEnd; ++i) w26 += out.codes[size_t(i)].advance26;
      line.advance26 = w26;
      line.width = ceilPx(w26);
      // The measured range reaches past the shown end: a wrapped line includes the spaces it
      // swallowed, and the last line of a paragraph includes its line break, so a large format on
      // either raises the line.
      measureHeight(out, ls, next == pEnd ? pEnd + breakLen : next, line);
      out.lines.push_back(line);
      ls = next;
    }
    (void)firstLine;
    if (pEnd >= n) break;
    p = pEnd + breakLen;
    if (p >= n) {
      // A final line break adds an empty line.
      LayoutLine line;
      // There is no code point at n, so the height comes from the break just before it.
      line.begin = line.end = line.paragraph = n;
      measureHeight(out, n - 1, n, line);
      out.lines.push_back(line);
      break;
    }
  }
  out.textWidth = 0;
  out.textHeight = 0;
  for (const LayoutLine& l : out.lines) {
    out.textWidth = std::max(out.textWidth, l.width);
    out.textHeight += l.height;
  }
}

void placeLines(const LayoutInput& in, double fieldWidth, TextLayout& out) {
  // The runs are written over the last layout's, whose names keep their storage.
  size_t runCount = 0;
  out.glyphs.clear();
  out.underlines.clear();
  const std::u32string& t = in.text;
  const auto& fruns = in.formats.runs();
  const int64_t limit26 = wrapLimit26(fieldWidth);
  int32_t y = kTextGutter;
  for (size_t li = 0; li < out.lines.size(); ++li) {
    LayoutLine& line = out.lines[li];
    line.y = y;
    y += line.height;
    // The first code point of the paragraph decides for all its lines. The empty line after a
    // final break has no such code point and takes the alignment of the last run.
    TextFormatAlign align = fruns.empty() || line.paragraph >= int32_t(t.size())
                                ? (fruns.empty() ? TextFormatAlign::LEFT : fruns.back().format.align)
                                : in.formats.at(line.paragraph).format.align;
    double room = fieldWidth - 2 * kTextGutter - line.width;
    line.x = kTextGutter;
    // A line wider than the field stays at the left gutter whatever its alignment. With a field of
    // 100 and a line of 57, right alignment gives x = 41, and centring gives 2 + floor(39 / 2) =
    // 21.
    if (room >= 0) {
      if (align == TextFormatAlign::RIGHT || align == TextFormatAlign::END) {
        line.x = int32_t(std::floor(fieldWidth - kTextGutter - line.width));
      } else if (align == TextFormatAlign::CENTER) {
        line.x = kTextGutter + int32_t(std::floor(room / 2));
      }
    }
    // Justify: the spaces of a wrapped line share what is left to the right edge.
    int32_t spaces = 0;
    int64_t extra26 = 0;
    // Only wrapped lines are stretched, so the last line of a paragraph keeps its natural spacing.
    if (align == TextFormatAlign::JUSTIFY && line.wrapped && limit26 >= 0) {
      for (int32_t i = line.begin; i < line.end; ++i) spaces += t[size_t(i)] == U' ';
      int64_t w26 = 0;
      for (int32_t i = line.begin; i < line.end; ++i) w26 += out.codes[size_t(i)].advance26;
      extra26 = std::max<int64_t>(0, limit26 - w26);
      if (spaces == 0) extra26 = 0;
    }
    int64_t pen = 0;
    int32_t spaceNo = 0;
    int32_t baseline = line.y + line.ascent;
    int32_t runStart = line.begin;
    int64_t runPen = 0;
    // Runs one step past the last code point so that the final run is closed by the same code. The
    // face -2 stands in there, because reading codes at line.end could go past the array.
    for (int32_t i = line.begin; i <= line.end; ++i) {
      int32_t face = i < line.end ? out.codes[size_t(i)].face : -2;
      if (i > runStart && (i == line.end || face != out.codes[size_t(runStart)].face)) {
        // Close the run [runStart, i).
        const TextLayout::FaceInfo& fi = out.faces[size_t(out.codes[size_t(runStart)].face)];
        const CharFormat& cf = fruns[size_t(out.codes[size_t(runStart)].face)].format;
        if (runCount == out.runs.size()) out.runs.emplace_back();
        LayoutRun& run = out.runs[runCount++];
        run.line = int32_t(li);
        run.begin = runStart;
        run.end = i;
        run.x = line.x + roundPx(runPen);
        // The width is the difference of two rounded positions, so neighbouring runs meet without
        // a gap or overlap: a run ending at 10.5 pixels ends at 11, where the next one starts.
        run.width = line.x + roundPx(pen) - run.x;
        run.size = cf.size;
        run.color = cf.color;
        run.font.clear();
        run.source.clear();
        run.synthBold = run.synthItalic = false;
        if (fi.ref) {
          run.font.assign(fi.ref.font->fontName);
          run.source.assign(fi.ref.font->assetId);
          run.synthBold = fi.ref.synthBold;
          run.synthItalic = fi.ref.synthItalic;
        }
        if (cf.underline && run.width > 0) {
          const FaceMetrics& m = fi.metrics;
          int32_t thick = std::max(1, roundPx(m.underlineThickness26));
          // The font's position is taken as the middle of the stroke, with up as positive.
          // Position -100 and thickness 64 give 100 - 32 = 68 units, so the top is 1 pixel below
          // the baseline.
          int32_t top = baseline + roundPx(-int64_t(m.underlinePosition26) - m.underlineThickness26 / 2);
          out.underlines.push_back({run.x, top, run.width, thick, uint32_t(cf.color) & 0xFFFFFFu});
        }
        runStart = i;
        runPen = pen;
      }
      if (i == line.end) break;
      const TextLayout::CodeInfo& ci = out.codes[size_t(i)];
      const TextLayout::FaceInfo& fi = out.faces[size_t(ci.face)];
      if (fi.ref) {
        LayoutGlyph g;
        // Only the output is rounded; pen keeps its fraction, so rounding errors do not build up
        // along the line.
        g.x = line.x + roundPx(pen);
        g.baseline = baseline;
        g.rgb = uint32_t(fruns[size_t(ci.face)].format.color) & 0xFFFFFFu;
        g.font = fi.ref.font;
        // The key must be built as in resolveFaces, so that drawing looks up the same glyph that
        // was measured.
        g.key = GlyphKey{fi.ref.font->id(), fi.size26, ci.glyph,
                         uint8_t((fi.ref.synthBold ? 1 : 0) | (fi.ref.synthItalic ? 2 : 0))};
        out.glyphs.push_back(g);
      }
      pen += ci.advance26;
      if (spaces > 0 && t[size_t(i)] == U' ') {
        // Taking differences of running totals loses no unit to division: 100 units over 3 spaces
        // are shared as 33, 33 and 34.
        pen += extra26 * (spaceNo + 1) / spaces - extra26 * spaceNo / spaces;
        ++spaceNo;
      }
    }
  }
  // Drops runs left over from a longer previous layout.
  out.runs.resize(runCount);
}

}  // namespace platform
