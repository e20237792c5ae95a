#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "fuzz/MergeCheck.h"
#include "mods/Modkit.h"
#include "mods/format/ParseRules.h"
#include "mods/util/Util.h"
#include "platform/xml/XmlDocument.h"
#include "tests/mods/access/ModkitErrorAccess.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(MergeCorpus, EverySeedOfEveryFormatGoesThroughTheStep) {
  for (const char* format : {"json", "csv", "tsv", "xml", "txt", "lines"}) {
    size_t files = gxtest::forEachCorpusFile(std::string("merge/") + format,
                                             [&](const std::string& file, const std::string& content) {
                                               EXPECT_EQ(gxfuzz::checkMerge(content, format), "") << format << "/" << file;
                                             });
    EXPECT_GE(files, 4u) << format;
  }
}

namespace {

namespace fs = std::filesystem;

struct Stepped {
  std::string text;
  std::vector<std::string> reports;  // "code: message"
};

// A game text (the reproducer's first half) through the merge and append
// step of a mod folder whose only special file is `special` for the id (its
// text the reproducer's second half).
Stepped step(const std::string& content, const std::string& special, const std::string& id) {
  const size_t nul = content.find('\0');
  const std::string base = content.substr(0, nul), inserted = content.substr(nul + 1);
  const fs::path dir = fs::temp_directory_path() / ("gx-merge-repro-" + std::to_string(::getpid()));
  fs::create_directories(dir / special / fs::path(id).parent_path());
  std::ofstream(dir / special / id).close();
  Stepped out;
  mods::Modkit::onError() = [&](const mods::ModkitError& e) {
    out.reports.push_back(gxtest::ModkitErrorAccess::code(e) + ": " + gxtest::ModkitErrorAccess::message(e));
  };
  mods::Util::ModTextReader reader = [&](const std::string&, const std::string&) {
    return std::optional<std::string>(inserted);
  };
  out.text = mods::Util::mergeAndAppendText(base, "assets/" + id, {dir.string()}, reader, mods::ParseRules::getDefault());
  mods::Modkit::onError() = nullptr;
  fs::remove_all(dir);
  return out;
}

std::string corpusText(const std::string& file) {
  std::ifstream in(fs::path("tests") / "corpus" / "merge" / "xml" / file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// A merge file at the 4 MiB cap: every keyed item looked up once (the
// selectors compared each item with every other: minutes of a black screen
// before the title), and one merge element with a megabyte of children
// (each child counted its name among all of them). Both merge whole; their
// time is in bench_mods.
TEST(MergeCorpus, MergesAtTheSizeCapMergeWhole) {
  const Stepped keyed = step(corpusText("merge-xml-keyed-items-4MiB.bin"), "_merge", "images/MarloLogoBumpin.xml");
  EXPECT_TRUE(keyed.reports.empty()) << keyed.reports.front();
  auto doc = platform::XmlDocument::parse(keyed.text);
  std::vector<platform::XmlNode> frames = doc->root().firstElement("TextureAtlas").elements("SubTexture");
  ASSERT_EQ(frames.size(), 6u);
  for (const platform::XmlNode& frame : frames) EXPECT_EQ(frame.attribute("x"), "1") << *frame.attribute("name");

  const std::string many = corpusText("merge-xml-many-children-1MiB.bin");
  const Stepped merged = step(many, "_merge", "images/MarloLogoBumpin.xml");
  EXPECT_TRUE(merged.reports.empty()) << merged.reports.front();
  // A key-less element selecting the root is combined twice (once below the
  // document, once below its cross product): its repeated children go in twice.
  const size_t children = countOf(many.substr(many.find('\0')), "<SubTexture ");
  EXPECT_EQ(countOf(merged.text, "<SubTexture "), 6 + 2 * children);
}

// An append whose joined text the game's readers would not take (the title
// prompt turned into the placeholder image) is refused with the mod error,
// and the game's own text stays.
TEST(MergeCorpus, AppendsThatWouldBreakTheGamesImageAreRefused) {
  struct Row {
    const char* file;
    const char* why;
  };
  const Row rows[] = {
      {"append-xml-doctype.bin", "the result does not parse: "},
      {"append-xml-nest-600.bin", "the result does not parse: nested deeper than 512 levels"},
      {"append-xml-entities.bin", "the result does not parse: "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string content = corpusText(r.file);
    const Stepped appended = step(content, "_append", "images/titleEnter.xml");
    EXPECT_EQ(appended.text, content.substr(0, content.find('\0')));
    ASSERT_EQ(appended.reports.size(), 1u);
    EXPECT_THAT(appended.reports[0],
                testing::StartsWith(std::string("append_error: Error appending XML files (images/titleEnter.xml) ") + r.why));
  }
  // The shipped mod's append still joins.
  const std::string shipped = corpusText("append-xml-doctype.bin");
  std::ifstream in("mods/introMod/_append/images/titleEnter.xml", std::ios::binary);
  std::ostringstream mine;
  mine << in.rdbuf();
  const Stepped joined = step(shipped.substr(0, shipped.find('\0')) + '\0' + mine.str(), "_append", "images/titleEnter.xml");
  EXPECT_TRUE(joined.reports.empty()) << joined.reports.front();
  EXPECT_EQ(countOf(joined.text, "<SubTexture "), 6u + 4u);
}
