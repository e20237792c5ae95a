/*
 * Checks how a text field turns text into lines: measuring, breaking, wrapping, automatic sizing
 * and alignment. Tests set up a field and then ask for its sizes, line records or pixels, which
 * must reflect the latest text and settings. Two numbers recur: advances are in 1/64 pixel, and
 * the text sits 2 pixels in from each side, which is why field sizes differ from text sizes by 4.
 * Where a test draws as well as measures, the pixels confirm that the drawing follows the same
 * lines as the layout.
 */
#include <cmath>

#include "tests/platform/text/TextFixture.h"
#include "tests/platform/text/access/TextFieldAccess.h"

using namespace gxtest;
using TextAccess = gxtest::Access<platform::TextField>;
using platform::TextFieldAutoSize;
using platform::TextFormatAlign;

namespace {
const char* kLayoutBlock = "\xE2\x96\x88";

// Separate bands of ink rows: the lines a drawing shows.
int drawnLines(platform::TextField& tf) {
  // The cast drops any fraction, so one more pixel keeps a partly covered edge inside the image
  // and keeps the image from being empty when a size is 0.
  Image img(int32_t(tf.get_width()) + 1, int32_t(tf.get_height()) + 1);
  TextAccess::renderAt(tf, img.surface(), 0, 0);
  int bands = 0;
  bool inBand = false;
  for (int32_t y = 0; y < img.height; ++y) {
    bool ink = false;
    for (int32_t x = 0; x < img.width && !ink; ++x) ink = (img.at(x, y) >> 24) != 0;
    // A band is counted on its first inked row. Any non-zero alpha keeps it open, so lines are
    // told apart only if a fully blank row lies between them.
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}
}  // namespace

TEST_F(TextTest, AdvancesAddUpAndWidthsRoundUp) {
  auto a = field("a"), b = field("b"), ab = field("ab");
  int64_t a26 = a->layout().lines[0].advance26, b26 = b->layout().lines[0].advance26;
  EXPECT_EQ(ab->layout().lines[0].advance26, a26 + b26);
  // The advances are summed first and rounded up once. An advance of 1104, for example, is 17.25
  // pixels and gives a width of 18; rounding each letter separately could make the text too wide.
  EXPECT_EQ(ab->get_textWidth(), std::ceil(double(a26 + b26) / 64));
  EXPECT_EQ(a->get_textWidth(), std::ceil(double(a26) / 64));
}

TEST_F(TextTest, AutoSizeLeftWithoutWrapFitsTheText) {
  auto tf = field("Hello, world", 13);
  tf->set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(tf->get_width(), tf->get_textWidth() + 4);
  EXPECT_EQ(tf->get_height(), tf->get_textHeight() + 4);
  EXPECT_EQ(tf->get_width(), std::floor(tf->get_width()));
  EXPECT_EQ(tf->get_height(), std::floor(tf->get_height()));
  // The controlled sizes ignore writes.
  tf->set_width(500);
  tf->set_height(500);
  EXPECT_EQ(tf->get_width(), tf->get_textWidth() + 4);
  EXPECT_EQ(tf->get_height(), tf->get_textHeight() + 4);
  // NONE keeps what was there and takes writes again.
  tf->set_autoSize(TextFieldAutoSize::NONE);
  tf->set_text("Hello, world, and more");
  // The width still fits the shorter first text, so the longer one no longer fits in it.
  EXPECT_LT(tf->get_width(), tf->get_textWidth() + 4);
  tf->set_width(300);
  EXPECT_EQ(tf->get_width(), 300);
}

TEST_F(TextTest, LineBreaksAndEmptyText) {
  double one = field("a")->get_textHeight();
  ASSERT_GT(one, 0);
  EXPECT_EQ(field("a\nb\nc")->get_textHeight(), 3 * one);
  // A lone carriage return breaks a line, and a carriage return with its line feed counts as one
  // break, not two.
  EXPECT_EQ(field("a\rb\r\nc")->get_textHeight(), 3 * one);
  // A break at the very end opens one more, empty line that has full height.
  EXPECT_EQ(field("a\n")->get_textHeight(), 2 * one);
  EXPECT_EQ(field("a\n")->get_numLines(), 2);
  EXPECT_EQ(field("a\n\nb")->get_numLines(), 3);
  auto empty = field("");
  EXPECT_EQ(empty->get_textWidth(), 0);
  EXPECT_EQ(empty->get_textHeight(), 0);
  // Empty text has no height but still reports one line.
  EXPECT_EQ(empty->get_numLines(), 1);
  // multiline is only stored: line breaks break all the same.
  auto single = field("a\nb");
  single->multiline = false;
  EXPECT_EQ(single->get_numLines(), 2);
}

TEST_F(TextTest, LineHeightFollowsItsLargestFormat) {
  auto tf = field("ab\nc", 10);
  auto big = fmt();
  big->size = 30;
  // The range covers only the "b", so one large character is enough to raise the first line, while
  // the line after the break keeps its own height.
  tf->setTextFormat(big, 1, 2);
  const auto& lines = tf->layout().lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].height, field("x", 30)->get_textHeight());
  EXPECT_EQ(lines[1].height, field("x", 10)->get_textHeight());
}

TEST_F(TextTest, MetricsPinnedForDejaVu237) {
  // fonts-dejavu-core 2.37: ascent and descent rounded up, "M" advance in 26.6.
  struct Pin {
    double size;
    double lineHeight;
    int64_t advance26;
  };
  // In pixels, 442 is about 6.91 and 1104 is 17.25; both depend on the font file, so other font
  // data can move these numbers.
  for (Pin p : {Pin{8, 10, 442}, Pin{20, 24, 1104}}) {
    auto tf = field("M", p.size);
    EXPECT_EQ(tf->get_textHeight(), p.lineHeight) << p.size;
    EXPECT_EQ(tf->layout().lines[0].advance26, p.advance26) << p.size;
  }
}

TEST_F(TextTest, WrapBreaksAtTheLastFittingSpace) {
  auto probe = field("aaaa bbbb");
  double two = probe->get_textWidth();
  auto tf = field("aaaa bbbb cccc dddd");
  tf->set_wordWrap(true);
  tf->set_width(two + 4 + 3);  // room for two words, not three
  EXPECT_EQ(tf->get_numLines(), 2);
  EXPECT_EQ(drawnLines(*tf), 2);
  const auto& lines = tf->layout().lines;
  EXPECT_EQ(lines[0].begin, 0);
  EXPECT_EQ(lines[0].end, 9);  // the space at the break hangs
  // Index 9 is the space between the second and third words. It belongs to neither line, so the
  // second line starts at 10 and not with a blank.
  EXPECT_EQ(lines[1].begin, 10);
  EXPECT_TRUE(lines[0].wrapped);
  EXPECT_FALSE(lines[1].wrapped);
}

TEST_F(TextTest, NumLinesRisesExactlyWhenAWordMovesDown) {
  const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  const double width = 90;
  auto tf = field("");
  tf->set_wordWrap(true);
  tf->set_width(width);
  std::string text, line;
  int expected = 1;
  for (const char* w : words) {
    std::string candidate = line.empty() ? w : line + " " + w;
    // Models greedy wrapping independently: the line with the next word added is measured in a
    // field without wrap and compared with the 86 pixels left inside a width of 90.
    if (!line.empty() && field(candidate)->get_textWidth() > width - 4) {
      ++expected;  // this word starts a new line
      candidate = w;
    }
    line = candidate;
    text = text.empty() ? w : text + " " + w;
    tf->set_text(text);
    EXPECT_EQ(tf->get_numLines(), expected) << text;
    EXPECT_EQ(drawnLines(*tf), expected) << text;
  }
  // Guards against an empty check: the words must have wrapped at least twice for the counts above
  // to mean anything.
  EXPECT_GT(expected, 2);
}

TEST_F(TextTest, OverlongWordBreaksAtCodePointsAndNarrowFieldsTerminate) {
  auto tf = field("abcdefghij", 12);
  tf->set_wordWrap(true);
  tf->set_width(30);
  const auto& lines = tf->layout().lines;
  ASSERT_GT(lines.size(), 2u);
  int32_t next = 0;
  for (const auto& l : lines) {
    // There is no space to hang in this text, so each line must start exactly where the one before
    // ended, and no character is lost or repeated.
    EXPECT_EQ(l.begin, next);
    // A line takes at least one character even when that character does not fit; without this,
    // wrapping would make no progress.
    EXPECT_GT(l.end, l.begin);
    // A width of 30 less 2 pixels on each side leaves 26.
    EXPECT_LE(l.width, 26);
    next = l.end;
  }
  EXPECT_EQ(next, 10);
  // These widths leave -4 and 0 pixels for text, the cases where no character can fit.
  for (double w : {0.0, 4.0}) {
    auto narrow = field("ab cd", 12);
    narrow->set_wordWrap(true);
    narrow->set_width(w);
    EXPECT_EQ(narrow->get_numLines(), 4) << w;  // a, b, (space hangs) c, d
  }
}

TEST_F(TextTest, AutoSizeLeftWithWrapKeepsTheWidth) {
  auto tf = field("");
  tf->set_wordWrap(true);
  tf->set_width(60);
  // Wrap is already on here, so automatic sizing governs only the height; without wrap it would
  // take over the width of 60 as well.
  tf->set_autoSize(TextFieldAutoSize::LEFT);
  tf->set_text("several words that wrap onto lines");
  EXPECT_EQ(tf->get_width(), 60);
  EXPECT_GT(tf->get_numLines(), 1);
  EXPECT_EQ(tf->get_height(), tf->get_textHeight() + 4);
  tf->set_width(200);  // with wrap the width is the caller's
  EXPECT_EQ(tf->get_width(), 200);
}

TEST_F(TextTest, AlignmentPlacesTheInk) {
  auto inkOf = [&](TextFormatAlign a) {
    auto tf = field(kLayoutBlock, 20);
    auto f = fmt();
    f->align = a;
    tf->setTextFormat(f);
    tf->set_height(40);
    Image img(100, 40);
    TextAccess::renderAt(*tf, img.surface(), 0, 0);
    return img.ink();
  };
  auto left = inkOf(TextFormatAlign::LEFT), start = inkOf(TextFormatAlign::START);
  EXPECT_NEAR(left.x0, 2, 1);
  EXPECT_EQ(start.x0, left.x0);
  auto right = inkOf(TextFormatAlign::RIGHT), end = inkOf(TextFormatAlign::END);
  // The field is 100 wide, so right-aligned ink ends near 100 - 2 = 98; the tolerance of 1 allows
  // for soft glyph edges.
  EXPECT_NEAR(right.x1, 98, 1);
  EXPECT_EQ(end.x1, right.x1);
  auto center = inkOf(TextFormatAlign::CENTER);
  EXPECT_NEAR((center.x0 + center.x1) / 2.0, 50, 1);
}

TEST_F(TextTest, JustifyFillsWrappedLinesButNotTheLast) {
  std::string text;
  // Nine blocks of about 15 pixels need at least 135, more than the 96 available, so the text has
  // to wrap.
  for (int i = 0; i < 9; ++i) text += std::string(i ? " " : "") + kLayoutBlock;
  auto tf = field(text, 20);
  tf->set_wordWrap(true);
  tf->set_height(200);
  auto f = fmt();
  f->align = TextFormatAlign::JUSTIFY;
  tf->setTextFormat(f);
  ASSERT_GE(tf->get_numLines(), 2);
  Image img(100, 200);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  const auto& lines = tf->layout().lines;
  auto rowInk = [&](int32_t y) {
    Image::Box b;
    for (int32_t x = 0; x < img.width; ++x)
      if ((img.at(x, y) >> 24) >= 0x80) {
        if (b.x0 < 0) b.x0 = x;
        b.x1 = x + 1;
      }
    return b;
  };
  // Sampled halfway down the line, where the blocks are solid, so the outermost ink shows how far
  // the spaces were stretched.
  auto first = rowInk(lines[0].y + lines[0].height / 2);
  EXPECT_NEAR(first.x0, 2, 1);
  EXPECT_NEAR(first.x1, 98, 1);
  auto last = rowInk(lines.back().y + lines.back().height / 2);
  EXPECT_NEAR(last.x0, 2, 1);
  // The last line keeps its natural spacing and stops short of the right edge.
  EXPECT_LT(last.x1, 90);
}

TEST_F(TextTest, OverwideLineGoesLeft) {
  auto tf = field("a rather long line of text", 20);
  auto f = fmt();
  f->align = TextFormatAlign::RIGHT;
  tf->setTextFormat(f);
  tf->set_width(50);
  // Right alignment would give a line wider than the field a negative start; it is held at the
  // left inset so that its beginning stays in view.
  EXPECT_EQ(tf->layout().lines[0].x, 2);
}

TEST_F(TextTest, LayoutIsLazyAndCountsChanges) {
  auto tf = field("abc");
  uint64_t c = TextAccess::changeCount(*tf);
  Image img(50, 30);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  // Drawing, even the first time when the layout has to be computed, does not count as a change.
  EXPECT_EQ(TextAccess::changeCount(*tf), c);
  // Writing equal text is not a change either, so the counter moves only with the different text
  // below.
  tf->set_text("abc");
  EXPECT_EQ(TextAccess::changeCount(*tf), c);
  tf->set_text("abcd");
  EXPECT_GT(TextAccess::changeCount(*tf), c);
  double w = tf->get_textWidth();
  // The width was just read, so a layout already exists; this write has to invalidate it or the
  // old width would come back.
  tf->set_text("abcdefgh");
  EXPECT_GT(tf->get_textWidth(), w);
}
