/*
 * Follows SemanticVersion from text to comparison: the parsed fields, access by name, the messages
 * for refused texts, the compatibility score and the ordering. Most tests walk a table of cases.
 * v() parses and lets an error through, while failure() turns the error into text that can be
 * compared. A wildcard number is held as -1, which shows up in the expected fields and texts.
 */
#include <gtest/gtest.h>

#include "mods/util/SemanticVersion.h"
#include "runtime/Record.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/mods/util/access/SemanticVersionAccess.h"

using gxtest::SemanticVersionAccess;

namespace {

using mods::SemanticVersion;

rt::Ref<SemanticVersion> v(const std::string& text) { return SemanticVersion::fromString(text); }

std::string failure(const std::string& text) {
  try {
    SemanticVersion::fromString(text);
  } catch (const rt::Error& e) {
    return e.what();
  }
  // No error message looks like this, so a text that is accepted by mistake shows up as a
  // mismatch.
  return "(parsed)";
}

TEST(SemanticVersion, ParsesWithBuildPreReleaseAndWildcards) {
  struct Case {
    const char* text;
    const char* effective;
    std::vector<std::string> preRelease;
    int32_t major, minor, patch;
  };
  // Build text after "+" stays in original but leaves effective. A second dash ends the
  // pre-release, so "alpha-2" keeps only "alpha". A wildcard takes all later numbers and the
  // pre-release with it: "*.2.3-beta" becomes "-1.-1.-1". A fourth number is dropped, and
  // 2147483647 is the largest number that fits.
  const Case cases[] = {
      {"1.2.3+build.5", "1.2.3", {}, 1, 2, 3},
      {"1.0.0-alpha.1", "1.0.0-alpha.1", {"alpha", "1"}, 1, 0, 0},
      {"1.0.0-alpha-2", "1.0.0-alpha", {"alpha"}, 1, 0, 0},
      {"*.2.3-beta", "-1.-1.-1", {}, -1, -1, -1},
      {"1.*.3", "1.-1.-1", {}, 1, -1, -1},
      {"*.*.*", "-1.-1.-1", {}, -1, -1, -1},
      {"1.2.3.4", "1.2.3", {}, 1, 2, 3},
      {"0.9.0-rc", "0.9.0-rc", {"rc"}, 0, 9, 0},
      {"1.0.0-", "1.0.0", {}, 1, 0, 0},
      {"2147483647.0.0", "2147483647.0.0", {}, 2147483647, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto version = v(c.text);
    EXPECT_EQ(SemanticVersionAccess::original(*version), c.text);
    EXPECT_EQ(SemanticVersionAccess::effective(*version), c.effective);
    EXPECT_EQ(version->toString(), c.effective);
    EXPECT_EQ(SemanticVersionAccess::preRelease(*version), c.preRelease);
    EXPECT_EQ(version->major, c.major);
    EXPECT_EQ(version->minor, c.minor);
    EXPECT_EQ(SemanticVersionAccess::patch(*version), c.patch);
  }
}

// Every field by name; the pre-release identifiers are a live list of the
// version's own.
TEST(SemanticVersion, FieldsAnswerByName) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"1.0.0-alpha.1", {"alpha", "1"}}, {"0.9.0-rc", {"rc"}}, {"1.2.3+build.5", {}}, {"*.2.3-beta", {}}};
  for (const auto& [text, preRelease] : cases) {
    SCOPED_TRACE(text);
    auto version = v(text);
    const rt::Value byName(version);
    EXPECT_EQ(rt::field(byName, "original").toString(), text);
    EXPECT_EQ(rt::field(byName, "effective").toString(), version->toString());
    EXPECT_EQ(rt::field(byName, "major").asInt(), version->major);
    EXPECT_EQ(rt::field(byName, "minor").asInt(), version->minor);
    EXPECT_EQ(rt::field(byName, "patch").asInt(), SemanticVersionAccess::patch(*version));
    const rt::Value list = rt::field(byName, "preRelease");
    // The conversion can give null, so the pointer is asserted before the loop uses it.
    auto* ids = list.as<rt::Array>();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->length(), int32_t(preRelease.size()));
    for (int32_t i = 0; i < ids->length(); ++i) EXPECT_EQ(ids->get(i).toString(), preRelease[size_t(i)]);
  }
  auto version = v("1.0.0-alpha");
  // Pushing through the list by name must change the version itself; a copied list would leave
  // preRelease with "alpha" alone.
  rt::field(rt::Value(version), "preRelease").as<rt::Array>()->push(rt::Value("2"));
  EXPECT_EQ(SemanticVersionAccess::preRelease(*version), (std::vector<std::string>{"alpha", "2"}));
}

TEST(SemanticVersion, RefusesMalformedTextsWithTheirMessages) {
  // Parts that are later thrown away must still parse: "x" after a wildcard and "x" in fourth
  // place are both refused. The fourth place has no name, hence the two spaces in its message.
  // Once the pre-release is being checked, the message quotes only the text before the dash, so
  // "1.0.0-07" is reported as "1.0.0".
  const std::pair<const char*, const char*> cases[] = {
      {"*.x.1", "SemanticVersion: couldn't parse minor version! :\"*.x.1\""},
      {"1.2", "SemanticVersion: needs major, minor, and patch versions! :\"1.2\""},
      {"01.2.3", "SemanticVersion: no leading zeroes allowed! :\"01.2.3\""},
      {"1.2.3.x", "SemanticVersion: couldn't parse  version! :\"1.2.3.x\""},
      {"1.0.1-rc", "SemanticVersion: pre-release version not allowed post 1.0.0! :\"1.0.1\""},
      {"2.0.0-rc", "SemanticVersion: pre-release version not allowed post 1.0.0! :\"2.0.0\""},
      {"1.0.0-07", "SemanticVersion: no leading zeroes allowed! :\"1.0.0\""},
      {"1.0.0-0", "SemanticVersion: no leading zeroes allowed! :\"1.0.0\""},
      {"", "SemanticVersion: string is empty!"},
      {"99999999999.0.0", "SemanticVersion: couldn't parse major version! :\"99999999999.0.0\""},
      {"1.2.99999999999", "SemanticVersion: couldn't parse patch version! :\"1.2.99999999999\""},
      {"*1.2.3", "SemanticVersion: couldn't parse major version! :\"*1.2.3\""},
      {"1..3", "SemanticVersion: couldn't parse minor version! :\"1..3\""},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(failure(text), message) << text;
}

TEST(SemanticVersion, CompatibilityScoresTheOffer) {
  // Rows are required, offered, score. 0 means another major, 1 a minor that is too low, 2 a patch
  // that is too low, 3 a full fit. The patch is judged on its own: 1.3.0 offered for 1.2.5 scores
  // 2, because 0 is below 5 even though the minor is higher. A wildcard on either side fits.
  const std::tuple<const char*, const char*, int32_t> cases[] = {
      {"1.2.0", "1.3.0", 3}, {"1.2.0", "1.1.9", 1}, {"1.2.0", "2.0.0", 0},
      {"1.2.5", "1.3.0", 2}, {"*.*.*", "7.0.0", 3}, {"1.2.0", "*.*.*", 3},
  };
  for (const auto& [required, offered, score] : cases)
    EXPECT_EQ(v(required)->checkCompatibility(*v(offered)), score) << required << " / " << offered;
}

TEST(SemanticVersion, CompareRanksNumbersThenPreRelease) {
  // The sign tells which side is newer: 1 for the argument, -1 for the version compare is called
  // on. Numeric identifiers go by value, so 10 is newer than 2, where text order would say the
  // opposite.
  const std::tuple<const char*, const char*, int32_t> cases[] = {
      {"1.0.0", "1.0.0-alpha", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-2", "1.0.0-10", 1},
      {"1.*.*", "1.5.2", 0},
      {"2.0.0", "1.9.9", -1},
      {"1.0.0-beta", "1.0.0-alpha", -1},
      // Identifiers far past any integer type still compare by value.
      {"1.0.0-1234567890123456789012345", "1.0.0-1234567890123456789012346", 1},
      {"1.0.0-9999999999999999999999999", "1.0.0-10000000000000000000000000", 1},
  };
  for (const auto& [a, b, order] : cases) EXPECT_EQ(v(a)->compare(*v(b)), order) << a << " / " << b;
  // Equality follows compare and not the text, so a wildcard equals whatever stands in its place.
  EXPECT_TRUE(v("1.*.*")->isEqualTo(*v("1.5.2")));
  EXPECT_TRUE(v("1.0.0")->isNewerThan(*v("1.0.0-rc")));
}

}  // namespace
