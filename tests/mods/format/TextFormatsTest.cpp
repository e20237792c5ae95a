// Plain text, line lists, the table appender and the XML text helpers.
#include "mods/format/LinesParseFormat.h"
#include "mods/format/PlainTextParseFormat.h"
#include "mods/util/Util.h"
#include "tests/mods/ModFixture.h"

namespace {

using mods::Util;

// Two inputs and the expected text for the append and merge tests. The helpers that take one input
// use only some of the fields: the comment test leaves b empty, and the trim tests put the
// expected text in b and leave expected empty.
struct Case {
  std::string a, b, expected;
};

class TextFormats : public gxtest::ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    mods::Modkit::onError() = recorder();
  }
};

TEST_F(TextFormats, PlainTextAppendKeepsTheBaseLineEndingAtTheSeam) {
  auto plain = rt::New<mods::PlainTextParseFormat>();
  // One line end at the end of the base is dropped before the seam is written, so "a\n" and "b"
  // give no blank line. Line ends inside the appended text stay as they are: "c\nd" keeps its \n
  // even after a \r\n base. An empty base still gets the seam, hence "\nx".
  for (const Case& c : std::vector<Case>{{"a\n", "b", "a\nb"},
                                         {"a\r\nb", "c\nd", "a\r\nb\r\nc\nd"},
                                         {"", "x", "\nx"},
                                         {"a\nb\r\n", "c", "a\nb\r\nc"},
                                         {"a\rb\n", "c", "a\rb\nc"}})
    EXPECT_EQ(plain->append(c.a, c.b, "data/x.txt"), c.expected) << c.a;
  EXPECT_TRUE(reports_.empty());
}

TEST_F(TextFormats, PlainTextMergeWarnsOncePerCallAndKeepsTheBase) {
  auto plain = rt::New<mods::PlainTextParseFormat>();
  // The inserted text is discarded, and this is only a warning, unlike the errors of the other
  // formats' failed merges.
  EXPECT_EQ(plain->merge("a\nb", "c", "data/x.txt"), "a\nb");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].severity, mods::ModkitErrorType::WARNING);
  EXPECT_EQ(reports_[0].code, "merge_error");
  EXPECT_EQ(reports_[0].message, "(data/x.txt) Plain text does not support merging!");
}

TEST_F(TextFormats, LineMergeReplacesEveryKeyedLine) {
  auto lf = rt::New<mods::LinesParseFormat>(mods::EndLineType::LF);
  // The first line of the inserted text is the key, and the lines after it replace each matching
  // line of the base. A key without further lines changes nothing. An empty key matches every
  // line, so "a\nb" turns into x, y twice over. Under LF a \r belongs to its line and goes when
  // that line is replaced, as in the last case.
  for (const Case& c : std::vector<Case>{{"k1=a\nk2=b\nk1=c\n", "k1\nk1=z", "k1=z\nk2=b\nk1=z\n"},
                                         {"k1=a\nk2=b", "k1", "k1=a\nk2=b"},
                                         {"k1=a\nk2=b", "", "k1=a\nk2=b"},
                                         {"", "k1\nx", ""},
                                         {"a\nb", "\nx\ny", "x\ny\nx\ny"},
                                         {"k=a\r\nj=b", "k\nk=z", "k=z\nj=b"}})
    EXPECT_EQ(lf->merge(c.a, c.b, "x"), c.expected) << c.a << " / " << c.b;
  auto crlf = rt::New<mods::LinesParseFormat>(mods::EndLineType::CRLF);
  // One matched line may grow into several, joined with the format's own line end.
  EXPECT_EQ(crlf->merge("k=a\r\nj=b", "k\r\nk=1\r\nk=2", "x"), "k=1\r\nk=2\r\nj=b");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(TextFormats, LineListsParseAppendAndEndings) {
  auto any = rt::New<mods::LinesParseFormat>(mods::EndLineType::ANY);
  // ANY splits at \r and at \n separately, so a \r\n pair leaves an empty line between the two.
  // When joining, it writes \n.
  EXPECT_EQ(any->parse("a\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(any->append("a\n", "b", "x"), "a\n\nb");
  EXPECT_EQ(any->getEndl(), "\n");
  EXPECT_TRUE(any->parse("").empty());
  auto lf = rt::New<mods::LinesParseFormat>(mods::EndLineType::LF);
  // A trailing line end yields a last empty line, while an empty text yields no lines at all.
  EXPECT_EQ(lf->parse("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
  EXPECT_EQ(rt::New<mods::LinesParseFormat>(mods::EndLineType::CR)->parse("a\rb\nc"),
            (std::vector<std::string>{"a", "b\nc"}));
}

TEST(TextHelpers, AppendCsvOrTsvTurnsLineEndsIntoTheBases) {
  // Unlike the plain text append, this also converts the line ends inside the appended text:
  // "c\nd" behind a \r\n base becomes "c\r\nd". A base without any line end falls back to \n.
  for (const Case& c : std::vector<Case>{{"a\r\nb", "c\nd", "a\r\nb\r\nc\r\nd"},
                                         {"a\r\nb", "c\r\nd", "a\r\nb\r\nc\r\nd"},
                                         {"a\nb\n", "c\r\nd", "a\nb\nc\nd"},
                                         {"", "x\r\ny", "\nx\ny"}})
    EXPECT_EQ(Util::appendCSVOrTSV(c.a, c.b), c.expected) << c.a;
}

TEST(TextHelpers, StripXmlAndCommentsAndTrims) {
  EXPECT_EQ(Util::stripXML("<?xml version=\"1.0\"?>\n<data>\n<a/>\n</data>\n"), "<a/>\n");
  EXPECT_EQ(Util::stripXML("<a/>"), "<a/>");
  EXPECT_EQ(Util::stripXML("data>"), "data>");
  // The first flag is for the opening part and the second for the closing part; here only </data>
  // is removed.
  EXPECT_EQ(Util::stripXML("<data><x/></data>", false, true), "<data><x/>");
  // Further wrappers to strip: the opening one is given without its closing bracket, the closing
  // one in full.
  EXPECT_EQ(Util::stripXML("<data><wrap><x/></wrap></data>", true, true, {"<wrap"}, {"</wrap>"}), "<x/>");
  // An opening or closing mark without its partner stays. In the last case, removing the inner
  // comment joins the rest into <!--y-->, which must be found and removed as well.
  for (const Case& c : std::vector<Case>{{"a<!-- x -->b", "", "ab"},
                                         {"-->a<!--b-->c", "", "-->ac"},
                                         {"a<!--b", "", "a<!--b"},
                                         {"<!--1--><!--2-->x", "", "x"},
                                         {"<!<!--x-->--y-->z", "", "z"}})
    EXPECT_EQ(Util::stripComments(c.a), c.expected) << c.a;
  // One pass over "\r", "\n", " ", "\t", in that order, at either end.
  for (const Case& c : std::vector<Case>{{"\n\ra", "\ra", ""}, {"\r\n\t b", " b", ""}, {" \r\nx", "\r\nx", ""}})
    EXPECT_EQ(Util::trimLeadingWhiteSpace(c.a), c.b) << c.a;
  // The fixed order decides what is left. For "a \t\n\r" the pass removes \r, then \n, finds no
  // space at the end, then removes the tab; the space now at the end has had its turn and stays.
  for (const Case& c : std::vector<Case>{{"a\r\n\t ", "a\r\n", ""}, {"a \t\n\r", "a ", ""}, {"a\r\n", "a\r", ""}})
    EXPECT_EQ(Util::trimTrailingWhiteSpace(c.a), c.b) << c.a;
}

TEST(TextHelpers, AppendXmlKeepsOneDataWrapper) {
  const std::string a = "<?xml version=\"1.0\"?>\n<data>\n<a/>\n</data>\n";
  const std::string b = "<?xml version=\"1.0\"?>\n<data>\n<b/>\n</data>\n";
  // Keeps the first text's own header and layout, whereas the special form below strips both texts
  // and writes a fixed header of its own.
  EXPECT_EQ(Util::appendXML(a, b), "<?xml version=\"1.0\"?>\n<data>\n<a/>\n<b/>\n</data>\n");
  EXPECT_EQ(Util::appendSpecialXML(a, b, {}, {}),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?><data><a/>\n<b/>\n</data>");
}

}  // namespace
