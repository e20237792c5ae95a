// The table readers, the cell splitter's two roads, and the CSV and TSV
// merges and appends.
#include <random>

#include "mods/format/CSVParseFormat.h"
#include "mods/format/TSVParseFormat.h"
#include "platform/regex/Regex.h"
#include "runtime/Reflect.h"
#include "tests/mods/ModFixture.h"

namespace {

using mods::CSV;
using Rows = std::vector<CSV::Row>;
using Fields = std::vector<std::string>;

// Reads small tables in quoted, unquoted, simple and tab form, comparing the header fields and the
// rows below them separately.
TEST(CsvReading, QuotedSimpleAndTabReadings) {
  struct Case {
    const char* name;
    std::unique_ptr<CSV> read;
    Fields fields;
    Rows grid;
  };
  // Quoted mode cuts the first and last character of a cell without looking at them, so an
  // unquoted name becomes "am" and doubled quotes inside stay doubled. If the text has a CR LF,
  // lines split only there, and a lone CR is no line end. A final line end adds a row with one
  // empty cell. A header loses one trailing delimiter if that is a single character, while data
  // rows keep the empty cell. Tab rows lose all trailing tabs, but the tab header does not.
  Case cases[] = {
      {"quoted comma", CSV::parse("\"id\",\"name\"\r\n\"a\",\"x, y\""), {"id", "name"}, {{"a", "x, y"}}},
      {"doubled quotes", CSV::parse("\"k\",\"v\"\n\"b\",\"say \"\"hi\"\"\""), {"k", "v"}, {{"b", "say \"\"hi\"\""}}},
      {"unquoted header", CSV::parse("id,name\n\"a\",\"b\""), {"", "am"}, {{"a", "b"}}},
      {"header and data end in the delimiter", CSV::parse("\"a\",\"b\",\n\"1\",\"2\","), {"a", "b"}, {{"1", "2", ""}}},
      {"header ends in two delimiters", CSV::parse("\"a\",,"), {"a", ""}, {}},
      {"semicolon", CSV::parse("h\n\"a;b\";c", ";"), {""}, {{"a;b", ""}}},
      {"trailing line end", CSV::parse("\"a\"\n\"1\"\n"), {"a"}, {{"1"}, {""}}},
      {"CR only", CSV::parse("\"a\"\r\"b\""), {"a\"\r\"b"}, {}},
      {"one CR LF splits only there", CSV::parse("\"a\"\r\n\"1\"\n\"2\""), {"a"}, {{"1\"\n\"2"}}},
      {"empty", CSV::parse(""), {}, {}},
      {"unquoted mode", CSV::parse("a,b\n\"1\",2", ",", false), {"a", "b"}, {{"\"1\"", "2"}}},
      {"long delimiter keeps the header", CSV::parse("\"a\"::\"b\"::", "::"), {"a", "b", ""}, {}},
      {"simple", CSV::parseSimple("h\na,\"b,c\""), {"h"}, {{"a", "\"b", "c\""}}},
      {"simple empty", CSV::parseSimple(""), {""}, {}},
      {"tab trailing tabs", mods::TSV::parse("a\tb\t\n1\t2\t\t\t\n"), {"a", "b", ""}, {{"1", "2"}, {""}}},
      {"tab empty", mods::TSV::parse(""), {""}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.read->fields, c.fields) << c.name;
    EXPECT_EQ(c.read->grid, c.grid) << c.name;
  }
}

// The delimiter becomes part of a pattern, where "(" opens a group that is never closed.
TEST(CsvReading, ABrokenDelimiterPatternRaises) { EXPECT_THROW(CSV::parse("a(b\nc", "("), std::exception); }

TEST(CsvReading, TheScannerSplitsAsThePatternDoes) {
  const platform::Regex fixed(mods::CellSplitter::patternFor(","), "gm");
  // A comma splits only if an even number of quotes follows it. In a,"b,c" the first comma has two
  // quotes after it and splits; the second has one and does not.
  const platform::Regex built(R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))", "gm");
  // A fixed seed yields the same lines on every run, so a failure can be repeated.
  std::mt19937 random(44);
  const char alphabet[] = {'a', '"', ','};
  for (int n = 0; n < 10000; ++n) {
    std::string line(random() % 24, 'a');
    for (char& ch : line) ch = alphabet[random() % 3];
    const auto scanned = mods::CellSplitter::scan(line, ',');
    ASSERT_EQ(scanned, mods::CellSplitter::splitByPattern(line, fixed)) << line;
    ASSERT_EQ(scanned, mods::CellSplitter::splitByPattern(line, built)) << line;
  }
}

// Longer delimiters are scanned on valid UTF-8 and left to the pattern on
// other lines, whose bytes the pattern's classes do not match.
TEST(CsvReading, EverySplitterRoadSplitsAsThePatternDoes) {
  std::mt19937 random(4444);
  // The last two pieces are not UTF-8; every fourth line may hold them.
  const std::vector<std::string> pieces = {"a", "\"", ":", ",", "\xc3\xa9", "\n", "\xff", "\xc3"};
  // Includes a delimiter of one two-byte character and one made of quotes, which itself changes
  // the quote count.
  for (const std::string delimiter : {"::", ":,:", "\xc3\xa9", "\"\"", ";"}) {
    const mods::CellSplitter splitter(delimiter);
    const platform::Regex pattern(mods::CellSplitter::patternFor(delimiter), "gm");
    for (int n = 0; n < 4000; ++n) {
      std::string line;
      const size_t kinds = n % 4 ? pieces.size() - 2 : pieces.size();
      for (int k = int(random() % 24); k > 0; --k) line += pieces[random() % kinds];
      ASSERT_EQ(splitter.split(line), mods::CellSplitter::splitByPattern(line, pattern)) << delimiter << " | " << line;
    }
  }
}

class CsvFormat : public gxtest::ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    mods::Modkit::onError() = recorder();
    csv_ = rt::New<mods::CSVParseFormat>(std::string(","), true);
  }
  rt::Ref<mods::CSVParseFormat> csv_;
};

TEST_F(CsvFormat, MergeOverwritesEveryKeyedRowInTheCoveredPositions) {
  const std::string base = "\"k\",\"v\",\"w\"\n\"a\",\"1\",\"2\"\n\"b\",\"3\",\"4\"\n\"a\",\"5\"";
  // The first cell is the key, and both rows keyed "a" are changed. Cells go by position, not by
  // header, and never lengthen a row: the three-cell row takes X and Y, the two-cell row only X,
  // and Z is lost. The header is written without quotes.
  EXPECT_EQ(csv_->merge(base, "\"k\",\"v\"\n\"a\",\"X\",\"Y\",\"Z\"", "c.csv"),
            "k,v,w\r\n\"a\",\"X\",\"Y\"\r\n\"b\",\"3\",\"4\"\r\n\"a\",\"X\"");
  // The row with an empty key is ignored, so the base rows come back unchanged.
  EXPECT_EQ(csv_->merge(base, "\"k\"\n\"\",\"X\"\n", "c.csv"),
            "k,v,w\r\n\"a\",\"1\",\"2\"\r\n\"b\",\"3\",\"4\"\r\n\"a\",\"5\"");
  // The final line end of the base was read as a row with one empty cell, which is written back as
  // a pair of quotes.
  EXPECT_EQ(csv_->merge("\"k\"\n\"a\"\n", "\"k\"", "c.csv"), "k\r\n\"a\"\r\n\"\"");
  EXPECT_EQ(csv_->merge("\"k\"", "", "c.csv"), "k\r\n");
  EXPECT_TRUE(reports_.empty());
  auto tsv = rt::New<mods::TSVParseFormat>();
  EXPECT_EQ(tsv->merge("k\tv\na\t1\nb\t2\n", "k\tv\na\tX", "c.tsv"), "k\tv\r\na\tX\r\nb\t2\r\n");
}

TEST_F(CsvFormat, AReadingFailureIsReportedAndKeepsTheBase) {
  // Makes the pattern invalid, so reading raises inside merge, which reports it and returns the
  // base text.
  csv_->delimeter = "(";
  EXPECT_EQ(csv_->merge("a(b", "a(c", "c.csv"), "a(b");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].code, "merge_error");
  EXPECT_TRUE(reports_[0].message.starts_with("CSV Merge error (c.csv) : ")) << reports_[0].message;
}

TEST_F(CsvFormat, AppendsThroughTheTableAppender) {
  // Appended lines take on the line end of the base: LF becomes CR LF here, and the tab case below
  // goes the other way without doubling the base's final line end.
  EXPECT_EQ(csv_->append("\"k\"\r\n\"a\"", "\"b\"\n\"c\"", "c.csv"), "\"k\"\r\n\"a\"\r\n\"b\"\r\n\"c\"");
  EXPECT_EQ(rt::New<mods::TSVParseFormat>()->append("k\na\n", "b\r\nc", "c.tsv"), "k\na\nb\nc");
}

TEST_F(CsvFormat, HeaderMappedAppendMapsColumnsByName) {
  rt::setField(rt::Value(csv_), "lookForHeaders", rt::Value(true));
  const std::string base = "\"f1\",\"f2\",\"f3\",\"f4\",\"f5\"\n\"1\",\"2\",\"3\",\"4\",\"5\"";
  // Columns are placed by name, so "b","a" under f2,f1 lands as a,b. The unknown zz is dropped and
  // f3 to f5 are left empty, with one warning for each of those three.
  EXPECT_EQ(csv_->append(base, "\"f2\",\"f1\",\"zz\"\n\"b\",\"a\",\"q\"\n", "c.csv"), base + "\na,b,,,");
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].severity, mods::ModkitErrorType::WARNING);
  EXPECT_EQ(reports_[0].code, "append_error");
  EXPECT_EQ(reports_[0].origin, "init");
  EXPECT_EQ(reports_[0].message, "Mod file(c.csv) missing expected field \"f3\", values will default to empty string.");
  reports_.clear();
  EXPECT_EQ(csv_->append(base + "\n", "\"f1\"\n\"a\"\n\"b\"", "c.csv"), base + "\na,,,,\nb,,,,\n");
  // Only f1 of five fields is present: one error for the poor header, then a warning for each of
  // the four missing fields.
  ASSERT_EQ(reports_.size(), 5u);
  EXPECT_EQ(reports_[0].severity, mods::ModkitErrorType::ERROR);
  EXPECT_EQ(reports_[0].message, "Mod file(c.csv) is missing most or all of the expected header fields");
  reports_.clear();
  // With no rows to add, the base comes back as it was and the missing fields are not reported.
  EXPECT_EQ(csv_->append(base, "\"f1\",\"f2\"", "c.csv"), base);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
