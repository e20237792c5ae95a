// The merge and append step over mod folders in a temporary working folder,
// and the parse rules table.
#include <fstream>

#include "mods/format/CSVParseFormat.h"
#include "mods/format/ParseRules.h"
#include "mods/format/PlainTextParseFormat.h"
#include "mods/util/Util.h"
#include "runtime/Reflect.h"
#include "tests/mods/ModFixture.h"
#include "tests/mods/format/access/BaseParseFormatAccess.h"
#include "tests/mods/format/access/CSVParseFormatAccess.h"

using gxtest::BaseParseFormatAccess;
using gxtest::CSVParseFormatAccess;

namespace {

using mods::Util;

// Logs every call as "<folder's file text>-merge" or "-append".
class RecordingFormat : public mods::BaseParseFormat {
 public:
  // Receives the arguments given to rt::New. The log is borrowed, so the vector must outlive the
  // format; the tests declare it before the rules that hold the format.
  void construct(std::vector<std::string>* log) { log_ = log; }
  std::string append(const std::string& base, const std::string& inserted, const std::string&) override {
    // The inserted text is the content of the mod file. Where a test writes the folder's name into
    // the file, the log shows which folder was read, and the returned text marks a merge with *
    // and an append with +.
    log_->push_back(inserted + "-append");
    return base + "+" + inserted;
  }
  std::string merge(const std::string& base, const std::string& inserted, const std::string&) override {
    log_->push_back(inserted + "-merge");
    return base + "*" + inserted;
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

class MergeStep : public gxtest::ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    mods::Modkit::onError() = recorder();
  }
  // Reads below the working folder, as the mod file index does.
  Util::ModTextReader reader() {
    // A file that can't be opened yields nullopt, not an empty string, so a missing file stays
    // distinct from an empty one. Binary mode hands line endings over unchanged.
    return [](const std::string& path, const std::string& folder) -> std::optional<std::string> {
      std::ifstream in(folder + "/" + path, std::ios::binary);
      if (!in) return std::nullopt;
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
  }
};

TEST_F(MergeStep, RunsEachFolderMergeThenAppendInOrder) {
  write("A/_merge/data/x.rec", "A");
  write("A/_append/data/x.rec", "A");
  write("B/_merge/data/x.rec", "B");
  write("B/_append/data/x.rec", "B");
  std::vector<std::string> log;
  auto rules = std::make_shared<mods::ParseRules>();
  rules->addFormat("rec", rt::New<RecordingFormat>(&log));
  // The folders form the outer loop and the two steps the inner one: base, base*A, base*A+A,
  // base*A+A*B, base*A+A*B+B. B's merge thus already sees what A appended. Running all merges
  // before all appends would give base*A*B+A+B.
  EXPECT_EQ(Util::mergeAndAppendText("base", "assets/data/x.rec", {"A", "B"}, reader(), rules), "base*A+A*B+B");
  EXPECT_EQ(log, (std::vector<std::string>{"A-merge", "A-append", "B-merge", "B-append"}));
}

TEST_F(MergeStep, PrefixedAndBareIdsFindTheSameFilesAndFileRule) {
  write("A/_merge/data/x.txt", "m");
  write("A/_append/data/x.txt", "a");
  std::vector<std::string> log;
  auto rules = mods::ParseRules::getDefault();
  // The rule is stored under the id without assets/, and both spellings have to reach it. It also
  // has to win over the default rule for txt, whose plain text format would refuse the merge and
  // leave no marks in the result.
  rules->addFile("data/x.txt", rt::New<RecordingFormat>(&log));
  for (const char* id : {"assets/data/x.txt", "data/x.txt"})
    EXPECT_EQ(Util::mergeAndAppendText("t", id, {"A"}, reader(), rules), "t*m+a") << id;
  // Two ids with one merge and one append each.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(Util::hasMerge("assets/data/x.txt", "A"));
  EXPECT_TRUE(Util::hasAppend("data/x.txt", "A"));
  EXPECT_FALSE(Util::hasMerge("data/y.txt", "A"));
}

TEST_F(MergeStep, AMergeWithoutFormatReportsAndAnAppendDoesNot) {
  write("A/_merge/data/x.dat", "m");
  write("A/_append/data/x.dat", "a");
  // The default table has no rule for dat. Both steps are skipped and the text survives, but the
  // merge alone leaves a report, which names the id without its assets/ prefix.
  EXPECT_EQ(Util::mergeAndAppendText("t", "assets/data/x.dat", {"A"}, reader(), mods::ParseRules::getDefault()), "t");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].severity, mods::ModkitErrorType::ERROR);
  EXPECT_EQ(reports_[0].code, "merge_error");
  EXPECT_EQ(reports_[0].origin, "unknown");
  EXPECT_EQ(reports_[0].message,
            "Could not merge file (data/x.dat), no parse format was specified for extension (dat).");
}

TEST_F(MergeStep, AnIdWithoutDotLooksUpItsWholeLowerCasedText) {
  write("A/_merge/README", "m");
  write("A/_append/README", "a");
  std::vector<std::string> log;
  auto rules = std::make_shared<mods::ParseRules>();
  // Without a dot there is no extension to cut out, so the whole id, lower-cased, serves as the
  // key. The path keeps its case: the files are still found as README.
  rules->addFormat("readme", rt::New<RecordingFormat>(&log));
  EXPECT_EQ(Util::mergeAndAppendText("t", "README", {"A"}, reader(), rules), "t*m+a");
  // No NOTES file is written here, so the report about the missing format doesn't depend on there
  // being something to merge.
  Util::mergeText("t", "NOTES", std::string("A"), reader(), rules);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].message, "Could not merge file (NOTES), no parse format was specified for extension (notes).");
}

TEST_F(MergeStep, ABrokenXmlMergeIsReportedOnceAndTheOtherStepsStillApply) {
  const std::string base = "<data><item id=\"x\"/></data>";
  write("A/_merge/data/a.xml", "<data><item");
  write("A/_append/data/a.xml", "<data><item id=\"y\"/></data>");
  write("B/_merge/data/a.xml", "<data><item><merge key=\"id\" id=\"x\"/><note/></item></data>");
  // The format itself raises on A's cut-off merge file; the merge step turns that into a report
  // and carries on with the text it had. A's append then adds y, and B's merge finds x and puts
  // the note into it.
  const std::string out = Util::mergeAndAppendText(base, "data/a.xml", {"A", "B"}, reader(), mods::ParseRules::getDefault());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].code, "merge_error");
  EXPECT_TRUE(reports_[0].message.starts_with("Error parsing XML files during merge (data/a.xml) ")) << reports_[0].message;
  // An XML append writes its header with a space before the closing ?>. That space is missing here
  // because B's merge parsed and printed the appended text once more.
  EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><item id=\"x\"><note/></item><item id=\"y\"/></data>");
}

TEST_F(MergeStep, AnUnreadableOrMissingFileAndNoFoldersLeaveTheText) {
  write("A/_merge/data/x.txt", "m");
  // The merge file does exist on disk, but the reader passed in decides what can be read. A
  // nullopt from it leaves the text alone and counts as no error.
  auto none = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
  EXPECT_EQ(Util::mergeAndAppendText("t", "data/x.txt", {"A"}, none, mods::ParseRules::getDefault()), "t");
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Util::mergeAndAppendText("t", "data/x.txt", {}, reader(), mods::ParseRules::getDefault()), "t");
  // A folder entry may itself be empty, which has the same effect as having no folder.
  EXPECT_EQ(Util::mergeAndAppendText("t", "data/x.txt", {std::nullopt}, reader(), mods::ParseRules::getDefault()), "t");
}

TEST(ParseRules, DefaultsHoldTheFiveFormatsEachItsOwn) {
  auto rules = mods::ParseRules::getDefault();
  for (const char* key : {"csv", "tsv", "xml", "json", "txt"}) EXPECT_TRUE(rules->get(key)) << key;
  // Keys are case-sensitive, so a caller must lower-case an extension before asking. The line list
  // format has no key of its own by default; it has to be added with addType, as in the next test.
  for (const char* key : {"CSV", "lines", "dat", ""}) EXPECT_FALSE(rules->get(key)) << key;
  EXPECT_EQ(BaseParseFormatAccess::format(*rules->get("csv")), mods::TextFileFormat::CSV);
  EXPECT_EQ(BaseParseFormatAccess::format(*rules->get("txt")), mods::TextFileFormat::PLAINTEXT);
  auto other = mods::ParseRules::getDefault();
  // Two default tables share no format object, so changing a format taken from one can't affect
  // the other.
  for (const char* key : {"csv", "tsv", "xml", "json", "txt"}) EXPECT_NE(rules->get(key).get(), other->get(key).get());
}

TEST(ParseRules, AddTypeAndAddFileReplace) {
  mods::ParseRules rules;
  rules.addType("lst", mods::TextFileFormat::LINES);
  EXPECT_EQ(BaseParseFormatAccess::format(*rules.get("lst")), mods::TextFileFormat::LINES);
  rules.addType("lst", mods::TextFileFormat::JSON);
  EXPECT_EQ(BaseParseFormatAccess::format(*rules.get("lst")), mods::TextFileFormat::JSON);
  rules.addFile("data/x.lst", rt::New<mods::PlainTextParseFormat>());
  // The same get answers for a full file id and for a bare extension. The file's own rule gives
  // plain text although lst stands for JSON by now.
  EXPECT_EQ(BaseParseFormatAccess::format(*rules.get("data/x.lst")), mods::TextFileFormat::PLAINTEXT);
}

TEST(ParseRules, EnumerationsAndHeaderFlagAreReachableByName) {
  EXPECT_EQ(rt::EnumTraits<mods::TextFileFormat>::info().find("JSON").toString(), "JSON");
  EXPECT_EQ(rt::EnumTraits<mods::EndLineType>::info().names(), (std::vector<std::string>{"LF", "CR", "CRLF", "ANY"}));
  rt::Ref<mods::CSVParseFormat> csv = rt::New<mods::CSVParseFormat>(std::string(","), true);
  // Writes the field by its name through reflection, while the check reads the member directly; a
  // wrongly registered name would show up here.
  rt::setField(rt::Value(csv), "lookForHeaders", rt::Value(true));
  EXPECT_TRUE(CSVParseFormatAccess::lookForHeaders(*csv));
}

}  // namespace
