/*
 * Runs mods::Modkit::init over folders in the test's directory and checks its three results: the
 * metadata list it returns, the folder list it rewrites in place, and the reports it raises. Init
 * joins each folder to the root, expands packs into the folders they name, checks versions and
 * passes the folders on to the asset system, which served() reads back. Most problems are only
 * reported and the run goes on; an API version that cannot be parsed stops it. Reports go to the
 * static onError callback, or to trace lines when none is set.
 */
#include <algorithm>

#include "mods/backends/ModkitAssets.h"
#include "runtime/Diagnostics.h"
#include "runtime/Enum.h"
#include "runtime/Reflect.h"
#include "tests/mods/ModFixture.h"
#include "tests/mods/access/ModkitErrorAccess.h"

namespace gxtest {
namespace {

const char* kMeta = R"({"api_version":"0.1.0","mod_version":"1.2.3"})";

class ModEntryTest : public ModFixture {
 protected:
  // The folders the asset system serves now.
  std::vector<std::optional<std::string>> served() const {
    // Returns a copy of the list. There must be a current library, so call this only after an init
    // that reached the asset system.
    return *mods::ModkitAssets::library()->dirs();
  }
};

TEST_F(ModEntryTest, JoinsTheFolderListInPlaceAndHandsEveryFolderOn) {
  write("mods/a/_modkit_meta.json", kMeta);
  write("mods/a/_modkit_icon.png", "icon");
  auto o = options({"a", std::nullopt, "b"});
  auto metas = mods::Modkit::init(o);
  // The null entry keeps its place, and mods/b is handed on although it does not exist. Only
  // mods/a has metadata, so one record comes back for three entries.
  const std::vector<std::optional<std::string>> joined = {"mods/a", std::nullopt, "mods/b"};
  EXPECT_EQ(*o.dirs, joined);
  EXPECT_EQ(served(), joined);
  ASSERT_EQ(metas.size(), 1u);
  EXPECT_EQ(metas[0]->id, "a");
  EXPECT_EQ(metas[0]->icon, (std::vector<uint8_t>{'i', 'c', 'o', 'n'}));
  EXPECT_EQ(count("missing_mod"), 1);
  EXPECT_EQ(find("missing_mod")->message, "Could not find mod directory: \"mods/b\"");
  EXPECT_EQ(count("version_conflict_api"), 0);
  EXPECT_EQ(count("version_prerelease_api"), 0);
}

TEST_F(ModEntryTest, MissingMetadataWithAnIconWarnsOnce) {
  write("mods/a/_modkit_icon.png", "icon");
  mkdir("mods/b");
  auto o = options({"a", "b"});
  EXPECT_TRUE(mods::Modkit::init(o).empty());
  // Both folders lack metadata, but only b lacks an icon as well, hence two reports of one kind
  // and one of the other.
  EXPECT_EQ(count("missing_meta"), 2);
  EXPECT_EQ(count("missing_icon"), 1);
  EXPECT_EQ(find("missing_meta")->message, "Could not find mod metadata file: \"mods/a/_modkit_meta.json\"");
  EXPECT_EQ(find("missing_meta")->severity, mods::ModkitErrorType::WARNING);
  EXPECT_EQ(find("missing_meta")->origin, "unknown");
}

TEST_F(ModEntryTest, ChecksApiAndWantedVersions) {
  write("mods/a/_modkit_meta.json", R"({"api_version":"0.2.0","mod_version":"1.0.0"})");
  write("mods/b/_modkit_meta.json", R"({"api_version":"0.4.0","mod_version":"1.0.0"})");
  auto o = options({"a", "b"});
  // Against 0.3.0, mod a's older 0.2.0 only draws the prerelease report, while mod b's newer 0.4.0
  // is a conflict. Both mods are still returned.
  o.apiVersion = "0.3.0";
  // Wanted versions pair with folders by position: a has 1.0.0 but 2.*.* is wanted, which
  // conflicts, and "bad" for b does not parse. A wildcard part is printed as -1 in the conflict
  // message.
  o.modVersions = std::vector<std::optional<std::string>>{"2.*.*", "bad"};
  auto metas = mods::Modkit::init(o);
  EXPECT_EQ(metas.size(), 2u);
  EXPECT_EQ(count("version_prerelease_api"), 1);
  ASSERT_EQ(count("version_conflict_api"), 1);
  EXPECT_EQ(find("version_conflict_api")->message,
            "Mod \"b\" was built for incompatible API version 0.4.0, current API version is 0.3.0");
  EXPECT_EQ(count("param_mod_version"), 1);
  ASSERT_EQ(count("version_conflict_mod"), 1);
  EXPECT_EQ(find("version_conflict_mod")->message,
            "Mod pack wants version 2.-1.-1 of mod(a), found incompatible version 1.0.0 instead");

  reports_.clear();
  auto bad = options({"a"});
  bad.apiVersion = "x";
  EXPECT_TRUE(mods::Modkit::init(bad).empty());
  EXPECT_EQ(codes(), std::vector<std::string>{"parse_api_version"});
  // The list still reads "a", not "mods/a": init gave up before joining the folders to the root.
  EXPECT_EQ(*bad.dirs, std::vector<std::optional<std::string>>{"a"});
}

TEST_F(ModEntryTest, APackBringsItsFoldersWithTheirVersions) {
  // alpha must match 1.2.* but has 1.1.0, so it is reported and yet still served; beta names no
  // version and raises no conflict.
  write("mods/pack/_modkit_pack.txt", "alpha:1.2.*,beta");
  write("mods/alpha/_modkit_meta.json", R"({"api_version":"0.1.0","mod_version":"1.1.0"})");
  write("mods/beta/_modkit_meta.json", kMeta);
  auto o = options({"pack"});
  mods::Modkit::init(o);
  EXPECT_EQ(served(), (std::vector<std::optional<std::string>>{"mods/alpha", "mods/beta"}));
  ASSERT_EQ(count("version_conflict_mod"), 1);
  EXPECT_NE(find("version_conflict_mod")->message.find("of mod(alpha)"), std::string::npos);
}

TEST_F(ModEntryTest, PackEntriesParseAsTheyStand) {
  // Entries split at commas and nothing is trimmed. Exactly one colon separates a name from its
  // version; with two, the whole entry stays the name and the version defaults to *.*.*. The last
  // entry's version is the bare newline.
  auto pack = mods::Modkit::getModPack(std::string("a:1.0.0:x, b,c:\n"));
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->mods, (std::vector<std::string>{"a:1.0.0:x", " b", "c"}));
  EXPECT_EQ(pack->versions, (std::vector<std::string>{"*.*.*", "*.*.*", "\n"}));
  EXPECT_FALSE(mods::Modkit::getModPack(std::nullopt));

  write("mods/pack/_modkit_pack.txt", "a:");
  auto o = options({"pack"});
  mods::Modkit::init(o);
  EXPECT_EQ(count("param_mod_version"), 1);
  EXPECT_EQ(served(), std::vector<std::optional<std::string>>{"mods/a"});
}

TEST_F(ModEntryTest, PackCyclesEnd) {
  // The pack names itself, and the pair below name each other; each must end with a single report
  // instead of expanding forever.
  write("mods/self/_modkit_pack.txt", "self");
  auto o = options({"self"});
  mods::Modkit::init(o);
  EXPECT_EQ(count("mod_pack_cycle"), 1);

  reports_.clear();
  write("mods/p/_modkit_pack.txt", "q");
  write("mods/q/_modkit_pack.txt", "p");
  auto two = options({"p"});
  mods::Modkit::init(two);
  EXPECT_EQ(count("mod_pack_cycle"), 1);
}

TEST_F(ModEntryTest, PackEntriesThatAreNoFolderNameAreRefused) {
  // Six of the seven entries are refused: the two with a slash, the one with a drive and
  // backslash, "..", the empty one between the commas, and ".". Only "ok" gets through.
  write("mods/pack/_modkit_pack.txt", "../x,a/b,C:\\x,..,,ok,.");
  mkdir("mods/ok");
  auto o = options({"pack"});
  mods::Modkit::init(o);
  EXPECT_EQ(count("invalid_mod_pack_entry"), 6);
  EXPECT_EQ(served(), std::vector<std::optional<std::string>>{"mods/ok"});
}

TEST_F(ModEntryTest, WithoutACallbackReportsBecomeDiagnosticLines) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it is taken off again right after init,
  // before lines can go out of scope.
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  mods::ModkitOptions o;
  o.modRoot = "mods";
  o.dirs = std::make_shared<mods::Util::Folders>(mods::Util::Folders{"introMod"});
  mods::Modkit::init(o);
  rt::setTraceSink(nullptr);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Modkit ERROR missing_mod: Could not find mod directory: \"mods/introMod\"") != std::string::npos;
  }));
  EXPECT_EQ(*o.dirs, std::vector<std::optional<std::string>>{"mods/introMod"});
}

// Each report function's record by name: its severity is the enumeration's
// member of that name, and every field reads and writes by name.
TEST_F(ModEntryTest, AReportAnswersByName) {
  std::vector<rt::Value> seen;
  // Wraps the live report without copying it and keeps only the severity, since the checks on the
  // other fields run inside the callback. The lambda refers to the local seen, so onError is reset
  // once the three calls are done.
  mods::Modkit::onError() = [&](const mods::ModkitError& e) {
    const rt::Value report(const_cast<mods::ModkitError*>(&e));
    seen.push_back(rt::field(report, "severity"));
    EXPECT_EQ(rt::field(report, "code").toString(), "missing_meta");
    EXPECT_EQ(rt::field(report, "message").toString(), "no file");
    EXPECT_EQ(rt::field(report, "origin").toString(), "unknown");
  };
  mods::Modkit::notice("missing_meta", "no file");
  mods::Modkit::warning("missing_meta", "no file");
  mods::Modkit::error("missing_meta", "no file");
  mods::Modkit::onError() = nullptr;
  const rt::EnumInfo* type = rt::resolveEnum("modkit.ModkitErrorType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->names(), (std::vector<std::string>{"NOTICE", "WARNING", "ERROR"}));
  ASSERT_EQ(seen.size(), 3u);
  // The calls above were made in the enumeration's own order, so the i-th severity seen must be
  // the i-th member.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(seen[size_t(i)], type->at(i)) << type->names()[size_t(i)];

  auto record = rt::New<mods::ModkitError>(mods::ModkitErrorType::NOTICE, "c", "m", "o");
  // Sets the field through reflection, then reads it through the typed accessor, which shows that
  // the write by name reached the real member.
  rt::setField(rt::Value(record), "severity", type->find("ERROR"));
  EXPECT_EQ(ModkitErrorAccess::severity(*record), mods::ModkitErrorType::ERROR);
}

TEST_F(ModEntryTest, DefaultIgnoreListIsFresh) {
  auto list = mods::Modkit::getDefaultIgnoreList();
  ASSERT_EQ(list.size(), 6u);
  // Emptying the returned list must not touch what the next call gives, so a caller may add to or
  // clear its own copy.
  list.clear();
  EXPECT_EQ(mods::Modkit::getDefaultIgnoreList()[0], "_modkit_meta.json");
  EXPECT_TRUE(mods::Modkit::listModFiles().empty());
}

}  // namespace
}  // namespace gxtest
