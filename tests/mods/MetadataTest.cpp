/*
 * Checks the JSON field helpers, then the mod metadata read from text and from files. The helpers
 * never raise in these cases: unusable values turn into fallbacks. Metadata is stricter, and a
 * version or file that cannot be read gives an empty result together with a report, so those tests
 * check both. One test also writes metadata out and reads it back.
 */
#include "mods/JsonHelp.h"
#include "mods/ModMetadata.h"
#include "platform/json/JsonReader.h"
#include "tests/mods/ModFixture.h"
#include "tests/mods/access/ModMetadataAccess.h"

using gxtest::ModMetadataAccess;

namespace gxtest {
namespace {

using mods::JsonHelp;

rt::Value json(const std::string& text) { return platform::JsonReader::parse(text); }

TEST(JsonHelp, ReadsFieldsWithTypesAndDefaults) {
  const rt::Value j = json(
      R"({"a":"12abc","b":"0x1F","c":"3.7","d":"abc","e":99999999999,"f":"True","g":"1","h":"text",)"
      R"("i":null,"j":"","k":true,"l":" -42","m":{"x":"y","n":null,"z":2}})");
  // Each row is field, fallback, expected. Leading digits are enough ("12abc" gives 12), hex is
  // understood ("0x1F" gives 31) and fractions are cut (3.7 gives 3). Plain words, null, absent
  // fields and 99999999999, which does not fit 32 bits, give the fallback 7.
  const std::tuple<const char*, int32_t, int32_t> ints[] = {
      {"a", 7, 12}, {"b", 7, 31}, {"c", 7, 3}, {"d", 7, 7}, {"e", 7, 7}, {"i", 7, 7}, {"missing", 7, 7}, {"l", 7, -42},
  };
  for (const auto& [field, fallback, expected] : ints) EXPECT_EQ(JsonHelp::_int(j, field, fallback), expected) << field;
  EXPECT_EQ(JsonHelp::_int(j, "missing"), 0);
  EXPECT_TRUE(JsonHelp::_bool(j, "f"));
  EXPECT_TRUE(JsonHelp::_bool(j, "k"));
  // A text that is present but does not spell true counts as false, so "1" overrides the true
  // fallback. Only absent or unusable values let the fallback through.
  EXPECT_FALSE(JsonHelp::_bool(j, "g", true));
  EXPECT_TRUE(JsonHelp::_bool(j, "missing", true));
  EXPECT_TRUE(JsonHelp::_bool(j, "j", true));  // an empty text is not usable
  EXPECT_DOUBLE_EQ(JsonHelp::_float(j, "c"), 3.7);
  EXPECT_DOUBLE_EQ(JsonHelp::_float(j, "d", 1.5), 1.5);
  EXPECT_EQ(JsonHelp::str(j, "e"), "99999999999");
  EXPECT_EQ(JsonHelp::str(j, "i", std::string("dflt")), "dflt");
  EXPECT_EQ(JsonHelp::str(j, "k"), "true");
  const JsonHelp::Texts fallback = {std::string("d")};
  // A text is not an array, so the whole fallback is returned. Inside a real array numbers become
  // text and null stays null, whereas mapStr below turns a null member into the text "null".
  EXPECT_EQ(JsonHelp::arrStr(j, "h", fallback), fallback);
  EXPECT_EQ(JsonHelp::arrStr(json(R"({"l":["a",1,null]})"), "l"),
            (JsonHelp::Texts{std::string("a"), std::string("1"), std::nullopt}));
  const std::map<std::string, std::string> members = {{"x", "y"}, {"n", "null"}, {"z", "2"}};
  EXPECT_EQ(JsonHelp::mapStr(j, "m"), members);
  EXPECT_TRUE(JsonHelp::mapStr(j, "h").empty());
  EXPECT_TRUE(JsonHelp::mapStr(j, "").empty());
}

class ModMetadataTest : public ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    // Set after the base SetUp, which resets the loader's statics.
    mods::Modkit::onError() = recorder();
  }
};

TEST_F(ModMetadataTest, ReadsTheFileAndItsTextForms) {
  // The number 5 becomes the title "5", while the null author and the absent description both end
  // up empty.
  auto meta = mods::ModMetadata::fromJsonStr(
      R"({"title":5,"author":null,"api_version":"0.1.0","mod_version":"1.2.*","metadata":{"a":"x","b":2,"c":null}})");
  ASSERT_TRUE(meta);
  EXPECT_EQ(ModMetadataAccess::title(*meta), "5");
  EXPECT_EQ(ModMetadataAccess::author(*meta), "");
  EXPECT_EQ(ModMetadataAccess::description(*meta), "");
  EXPECT_EQ(meta->apiVersion->toString(), "0.1.0");
  EXPECT_EQ(ModMetadataAccess::metaData(*meta),
            (std::map<std::string, std::string>{{"a", "x"}, {"b", "2"}, {"c", "null"}}));
  EXPECT_TRUE(reports_.empty());
  // Fields come out in a fixed order, absent ones as empty texts. The wildcard in "1.2.*" is held
  // as -1 and written that way, giving "1.2.-1".
  EXPECT_EQ(meta->toJsonStr(),
            "{\n"
            "    \"title\": \"5\",\n"
            "    \"description\": \"\",\n"
            "    \"author\": \"\",\n"
            "    \"api_version\": \"0.1.0\",\n"
            "    \"mod_version\": \"1.2.-1\",\n"
            "    \"license\": \"\",\n"
            "    \"license_ref\": \"\",\n"
            "    \"metadata\": {\n"
            "        \"a\": \"x\",\n"
            "        \"b\": \"2\",\n"
            "        \"c\": \"null\"\n"
            "    }\n"
            "}");
  // Without wildcards, what it writes reads back.
  meta->modVersion = mods::SemanticVersion::fromString("1.0.0-rc.1");
  auto again = mods::ModMetadata::fromJsonStr(meta->toJsonStr());
  ASSERT_TRUE(again);
  EXPECT_EQ(ModMetadataAccess::metaData(*again), ModMetadataAccess::metaData(*meta));
  EXPECT_EQ(again->modVersion->toString(), "1.0.0-rc.1");
}

TEST_F(ModMetadataTest, RejectsBadVersionsReportingTheFirst) {
  const std::string bothBad = R"({"api_version":"x","mod_version":"y"})";
  // The api version is parsed first and a failure ends the work, so the bad mod version in the
  // same text is not reported.
  EXPECT_FALSE(mods::ModMetadata::fromJsonStr(bothBad));
  ASSERT_EQ(codes(), std::vector<std::string>{"parse_mod_api_version"});
  EXPECT_EQ(reports_[0].message, "Error parsing api version: (SemanticVersion: needs major, minor, and patch versions! "
                                 ":\"x\") _modkit_meta.json was : " + bothBad);
  EXPECT_EQ(reports_[0].origin, "unknown");
  EXPECT_EQ(reports_[0].severity, mods::ModkitErrorType::ERROR);

  // Reports pile up over the whole test; clearing them lets codes() show the next case alone.
  reports_.clear();
  // An absent version reaches the version parser as no text, hence its complaint about an empty
  // string.
  EXPECT_FALSE(mods::ModMetadata::fromJsonStr(R"({"api_version":"1.0.0"})"));
  ASSERT_EQ(codes(), std::vector<std::string>{"parse_mod_version"});
  EXPECT_NE(reports_[0].message.find("(SemanticVersion: string is empty!)"), std::string::npos);

  reports_.clear();
  // An array is valid JSON but has no named fields, so it fails at the first version lookup and
  // not as a parse error.
  EXPECT_FALSE(mods::ModMetadata::fromJsonStr(R"(["1.0.0","1.0.0"])"));
  EXPECT_EQ(codes(), std::vector<std::string>{"parse_mod_api_version"});
}

TEST_F(ModMetadataTest, BrokenMetadataFilesReportAndTheFolderLoads) {
  write("mods/bad/_modkit_meta.json", "{ not json");
  // A folder under the file's name passes as existing and fails only when read, which gives
  // read_mod_file instead of parse_mod_meta.
  mkdir("mods/dir/_modkit_meta.json");
  write("mods/bom/_modkit_meta.json", "\xEF\xBB\xBF{\"api_version\":\"1.0.0\",\"mod_version\":\"1.0.0\"}");
  EXPECT_FALSE(mods::Modkit::getMetadata("mods/bad"));
  const Report* parse = find("parse_mod_meta");
  ASSERT_TRUE(parse);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix
  // and leaves the rest of the parser's message open.
  EXPECT_EQ(parse->message.rfind("Error parsing _modkit_meta.json: (invalid JSON at line 1", 0), 0u) << parse->message;
  EXPECT_TRUE(parse->message.ends_with(") in mods/bad/_modkit_meta.json"));
  EXPECT_FALSE(mods::Modkit::getMetadata("mods/dir"));
  const Report* read = find("read_mod_file");
  ASSERT_TRUE(read);
  EXPECT_NE(read->message.find("mods/dir/_modkit_meta.json"), std::string::npos);
  EXPECT_TRUE(mods::Modkit::getMetadata("mods/bom"));
}

}  // namespace
}  // namespace gxtest
