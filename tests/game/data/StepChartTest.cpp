// The step-chart reader: header lines, where measures start and end, short
// and hostile files, and loading from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game/data/StepChart.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/game/data/access/SMFileAccess.h"
#include "tests/game/data/access/SMHeaderAccess.h"
#include "tests/game/data/access/SMMeasureAccess.h"

using gametest::SMFileAccess;
using gametest::SMHeaderAccess;
using gametest::SMMeasureAccess;

namespace {

using game::SMFile;
using game::SMHeader;
using Lines = std::vector<std::string>;

// Parses text straight from memory, so that only the loadFile test needs the disk.
rt::Ref<SMFile> read(const std::string& text) { return rt::New<SMFile>(SMFile::splitLines(text)); }

// A header, the comment line, five skipped lines and the chart's lines.
std::string chartText(const std::string& kind, const std::string& body) {
  // The kind must bring its own colon and is written with five leading spaces, so each test built
  // on this also needs the reader to accept an indented kind line. The body starts on the first
  // line of measure data.
  return "#TITLE:Song;\n#BPMS:0.000=120.000;\n\n//--- dance ---\n#NOTES:\n     " + kind +
         "\n     x:\n     Beginner:\n     1:\n     0,0,0,0,0:\n" + body;
}

// A missing measure list and an empty one both come back as an empty vector. Tests that must tell
// them apart look at SMFileAccess::measures directly.
std::vector<Lines> measuresOf(const SMFile& f) {
  std::vector<Lines> out;
  if (SMFileAccess::measures(f))
    for (const auto& m : *SMFileAccess::measures(f)) out.push_back(SMMeasureAccess::_measure(*m));
  return out;
}

TEST(StepChart, HeaderLines) {
  struct Case {
    const char* line;
    const char* field;
    const char* value;
  };
  // The value is the text between the first and second colon, so "#CREDIT:a:b;" gives "a". The
  // last case shows that text before the hash is ignored and that a value without a semicolon
  // keeps its last character.
  for (const Case& c : {Case{"#TITLE:My Song;", "TITLE", "My Song"},
                        Case{"#BPMS:0.000=120.000;", "BPMS", "0.000=120.000"},
                        Case{"#CREDIT:a:b;", "CREDIT", "a"},
                        Case{"#ARTIST", "ARTIST", ""},
                        Case{"x#OFFSET#:1.5", "OFFSET", "1.5"}}) {
    auto h = rt::New<SMHeader>();
    // Filled beforehand so that the "#ARTIST" case proves something: a line with no colon must
    // still overwrite the field with empty text.
    SMHeaderAccess::ARTIST(*h) = "unchanged";
    h->readHeaderLine(c.line);
    // The field is looked up by name at run time, which lets the table hold field names as plain
    // strings.
    EXPECT_EQ(rt::getProperty(rt::Value(h), c.field).toString(), c.value) << c.line;
  }
  auto h = rt::New<SMHeader>(Lines{"#SAMPLESTART:1;", "TITLE:no hash;", "", "#TITLE:"});
  EXPECT_EQ(SMHeaderAccess::TITLE(*h), "");
  // Read alone, with no later title line that could overwrite a wrongly accepted value.
  h->readHeaderLine("TITLE:no hash");
  EXPECT_EQ(SMHeaderAccess::TITLE(*h), "");
}

TEST(StepChart, ASinglePadFileHasAHeaderOnly) {
  auto f = read(chartText("dance-single:", "1000\n,\n;\n"));
  EXPECT_EQ(SMHeaderAccess::TITLE(*SMFileAccess::header(*f)), "Song");
  EXPECT_EQ(SMHeaderAccess::BPMS(*SMFileAccess::header(*f)), "0.000=120.000");
  // The raw header lines are kept as well as the parsed fields, up to but not including the
  // comment line, with the blank line among them.
  EXPECT_EQ(SMHeaderAccess::_header(*SMFileAccess::header(*f)), (Lines{"#TITLE:Song;", "#BPMS:0.000=120.000;", ""}));
  // For a single pad the list itself is absent, not merely empty.
  EXPECT_FALSE(SMFileAccess::measures(*f));
}

TEST(StepChart, MeasuresBetweenSeparators) {
  std::vector<std::string> lines;
  const auto trace = [&](std::string_view l) { lines.emplace_back(l); };
  // The sink writes into a local vector, so it is taken out again right after the read.
  rt::setTraceSink(trace);
  auto f = read(chartText("dance-double:", "10000000\n00000001\n,\n01000000\n,\n00100000\n,\n;\n"));
  rt::setTraceSink(nullptr);
  // Each comma line closes a measure, and an empty entry stands at the measure's end. The ";"
  // after the last comma adds no fourth measure.
  EXPECT_EQ(measuresOf(*f), (std::vector<Lines>{{"10000000", "00000001", ""}, {"01000000", ""}, {"00100000", ""}}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines.back().find("3 Measures"), std::string::npos);

  // A last measure closed by ";" takes it and every line after it.
  f = read(chartText("dance-double:", "10000000\n,\n00000001\n;\n\n#NEXT:x;\n"));
  EXPECT_EQ(measuresOf(*f), (std::vector<Lines>{{"10000000", ""}, {"00000001", ";", "", "#NEXT:x;", "", ""}}));
}

TEST(StepChart, ShortFilesStopCleanly) {
  for (const std::string& text : {std::string(), std::string("#TITLE:x;"), std::string("a\n//\nb\nc"),
                                  std::string("#TITLE:x;\n\n//\n#NOTES:\n dance-double:\n x:\n")}) {
    auto f = read(text);
    // Even empty text yields a header object; the checks after the loop dereference it without
    // asking.
    ASSERT_TRUE(SMFileAccess::header(*f)) << text;
    EXPECT_TRUE(measuresOf(*f).empty()) << text;
  }
  // Without a comment line the last line is left out.
  EXPECT_EQ(SMHeaderAccess::TITLE(*SMFileAccess::header(*read("#TITLE:x;"))), "");
  // With a second line present, that one is dropped instead and the title survives.
  EXPECT_EQ(SMHeaderAccess::TITLE(*SMFileAccess::header(*read("#TITLE:x;\n#ARTIST:y;"))), "x");
  // "dance-double:" then fewer than eight lines: a measure list, maybe empty.
  EXPECT_TRUE(SMFileAccess::measures(*read("#TITLE:x;\n\n//\n#NOTES:\n dance-double:\n")));
}

// A file saved with "\r\n" line ends, or opening with comments and blank
// lines before its header, reads as the plain file does.
TEST(StepChart, LineEndsAndOpeningCommentsDoNotChangeWhatIsRead) {
  const std::string plain = chartText("dance-double:", "10000000\n,\n01000000\n,\n00100000\n;\n");
  auto withCrlf = [](const std::string& text) {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return crlf;
  };
  const auto want = measuresOf(*read(plain));
  // Without this check, two empty results would compare equal below and prove nothing.
  ASSERT_EQ(want.size(), 3u);
  for (const std::string& text : {withCrlf(plain), "// made by hand\n// for the test\n" + plain, "\n\n" + plain,
                                  "// one\n\n  // two, indented\n\t\n" + plain, withCrlf("// one\n// two\n" + plain)}) {
    // The first 40 characters are enough to tell which variant failed.
    SCOPED_TRACE(text.substr(0, 40));
    auto f = read(text);
    EXPECT_EQ(measuresOf(*f), want);
    EXPECT_EQ(SMHeaderAccess::TITLE(*SMFileAccess::header(*f)), "Song");
    EXPECT_EQ(SMHeaderAccess::BPMS(*SMFileAccess::header(*f)), "0.000=120.000");
    EXPECT_EQ(SMHeaderAccess::_header(*SMFileAccess::header(*f)), (Lines{"#TITLE:Song;", "#BPMS:0.000=120.000;", ""}));
  }
  // A lone "\r" is kept as it stands.
  EXPECT_EQ(SMFile::splitLines("a\rb\r\nc\r"), (Lines{"a\rb", "c\r"}));
}

TEST(StepChart, LoadFileReadsAndRefuses) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("stepchart" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before loadFile opens it.
  std::ofstream(dir / "a.sm", std::ios::binary) << chartText("dance-double:", "1\n,\n;\n");
  auto f = SMFile::loadFile((dir / "a.sm").string());
  EXPECT_EQ(SMHeaderAccess::TITLE(*SMFileAccess::header(*f)), "Song");
  EXPECT_EQ(measuresOf(*f).size(), 1u);
  // Caught by hand because the message matters too: it has to name the file that could not be
  // read.
  try {
    SMFile::loadFile((dir / "missing.sm").string());
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_NE(e.value().toString().find("missing.sm"), std::string::npos);
  }
  // One byte over the limit is the smallest size that must be refused.
  std::filesystem::resize_file(dir / "a.sm", SMFile::MAX_BYTES + 1);  // sparse
  EXPECT_THROW(SMFile::loadFile((dir / "a.sm").string()), rt::Error);
  std::filesystem::remove_all(dir);
}

}  // namespace
