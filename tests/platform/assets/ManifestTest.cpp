// Libraries made from manifest files in a temporary tree: both forms of the
// asset list, the id and path rules, the type rules of exists, and the
// messages a broken manifest or a missing asset gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetManifest.h"
#include "platform/assets/AssetPath.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "runtime/Diagnostics.h"
#include "runtime/List.h"
#include "runtime/Record.h"

using platform::AssetLibrary;
using platform::AssetManifest;
using platform::AssetPath;
using platform::Assets;
namespace fs = std::filesystem;

namespace {

// A stand-in for the save text reader: the serialized list is the JSON
// array's text prefixed by "ser:", so the two forms can be compared.
rt::Value fakeUnserialize(const std::string& text);

// Gives each test a fresh tree under root_, with a manifest folder beside the assets, and collects
// trace lines in lines_. The process id in the folder's name keeps parallel runs apart, and the
// tree is deleted first in case an earlier process with that id left one behind.
class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootBitmap();
    platform::bootDisplay();
    platform::resetAssets();
    root_ = fs::temp_directory_path() / ("gx-manifest-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "manifest");
    fs::create_directories(root_ / "assets/week3");
    write("assets/week3/a.txt", "alpha");
    rt::setTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    rt::setTraceSink({});
    // The unserializer is static and one test sets it, so it is cleared here whichever test ran.
    AssetManifest::setTextUnserializer({});
    platform::resetAssets();
    fs::remove_all(root_);
  }
  // Creates the parent folders as needed, so a test can write into a folder that SetUp did not
  // make, such as "x.bundle".
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }
  // Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  fs::path root_;
  std::vector<std::string> lines_;
};

// A bare JSON array, to be placed inside a manifest. The first entry has every field, the second
// has no id, and only the first has a size. The image and the song have no file behind them, so
// tests may ask whether they exist but cannot read them. Tests refer to the entries by index, so
// their order matters.
const char* kEntries =
    R"([{"id":"a","path":"../assets/week3/a.txt","type":"TEXT","size":7},)"
    R"({"path":"../assets/week3/a.txt","type":"BINARY"},)"
    R"({"id":"pic","path":"x.png","type":"IMAGE"},)"
    R"({"id":"song","path":"s.ogg","type":"MUSIC"}])";

}  // namespace

TEST(AssetPathTest, NormalisesSlashesAndDotSegments) {
  // A leading "./" or ".." stays, since nothing before it could absorb it, while inner dot
  // segments are resolved: "./a/./b/../c" loses "." and then "b/..", leaving "./a/c". Doubled
  // slashes collapse except the pair after a scheme's colon.
  const std::pair<const char*, const char*> cases[] = {
      {"a\\b", "a/b"},           {"http://x//y", "http://x/y"}, {"./a/./b/../c", "./a/c"},
      {"a//b", "a/b"},           {"./manifest/../assets/x", "./assets/x"}, {"plain/path", "plain/path"},
      {"../up/./x", "../up/x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(AssetPath::normalize(in), out) << in;
}

TEST(AssetPathTest, IdsSplitAtTheFirstColon) {
  // Both a missing and an empty library part give "default". Later colons belong to the name.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"shared:images/a.png", "shared", "images/a.png"},
      {"images/a.png", "default", "images/a.png"},
      {":images/a.png", "default", "images/a.png"},
      {"songs:a:b", "songs", "a:b"},
  };
  for (const auto& [id, lib, name] : cases) {
    AssetPath::Split s = AssetPath::split(id);
    EXPECT_EQ(s.library, lib) << id;
    EXPECT_EQ(s.name, name) << id;
  }
}

TEST_F(ManifestTest, LibraryLoadsFromItsManifestWithPathsUnderItsRootPath) {
  // The manifest lies in "manifest", so with a root path of "." the entries' "../assets" leads
  // back to the tree's top folder.
  write("manifest/week3.json", std::string(R"({"name":"week3","rootPath":".","assets":)") + kEntries + "}");
  Assets::setLibraryPath("week3", path("manifest/week3.json"));
  rt::Ref<AssetLibrary> lib = rt::refCast<AssetLibrary>(Assets::loadLibrary("week3").get().asRef());
  ASSERT_TRUE(lib);
  EXPECT_EQ(Assets::getLibrary("week3"), lib);
  // The root folder is the manifest's folder + "/" + its rootPath; "." and
  // ".." segments are gone from the path a read uses.
  EXPECT_EQ(lib->getPath("a").value_or(""), AssetPath::normalize(path("manifest") + "/./../assets/week3/a.txt"));
  EXPECT_EQ(Assets::getText("week3:a").value_or(""), "alpha");
  // No "id": known by its path.
  EXPECT_TRUE(Assets::exists("week3:../assets/week3/a.txt", "BINARY"));
  // A registered library answers its own load.
  EXPECT_EQ(Assets::loadLibrary("week3").get().asRef(), rt::Ref<rt::Object>(lib));
}

TEST_F(ManifestTest, ExistsFollowsTheTypeRules) {
  write("manifest/l.json", std::string(R"({"assets":)") + kEntries + "}");
  Assets::setLibraryPath("l", path("manifest/l.json"));
  ASSERT_TRUE(Assets::loadLibrary("l").get().asRef());
  // Sound and music stand for each other, anything passes as BINARY, a BINARY entry passes as
  // TEXT, and an empty type asks only whether the id is there. An image is not text and a text is
  // not an image.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"l:song", "SOUND", true},  {"l:song", "MUSIC", true},    {"l:pic", "TEXT", false},
      {"l:pic", "BINARY", true},  {"l:../assets/week3/a.txt", "TEXT", true},  // BINARY as TEXT
      {"l:pic", "", true},        {"l:a", "IMAGE", false},      {"l:nothing", "", false},
      {"nolib:a", "TEXT", false},
  };
  for (const auto& [id, type, want] : cases) EXPECT_EQ(Assets::exists(id, type), want) << id << " as " << type;
  // Asking about a library that is not registered says nothing.
  EXPECT_TRUE(lines_.empty());
}

TEST_F(ManifestTest, SerializedAssetsBuildTheSameLibraryAsTheJsonArray) {
  AssetManifest::setTextUnserializer(fakeUnserialize);
  const std::string serialized = std::string("ser:") + kEntries;
  std::string quoted;
  // The serialized list travels as a JSON string, so its quotes have to be escaped. Quotes are
  // enough, as the entries contain no backslashes or line breaks.
  for (char c : serialized) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
  auto v2 = AssetManifest::parse(std::string(R"({"version":2,"assets":")") + quoted + "\"}", "root");
  auto json = AssetManifest::parse(std::string(R"({"assets":)") + kEntries + "}", "root");
  ASSERT_TRUE(v2);
  ASSERT_TRUE(json);
  // Stops here when the lengths differ, because the loop indexes both lists by the JSON one's
  // length.
  ASSERT_EQ(v2->assets.size(), json->assets.size());
  for (size_t i = 0; i < json->assets.size(); ++i) {
    EXPECT_EQ(v2->assets[i].id, json->assets[i].id);
    EXPECT_EQ(v2->assets[i].path, json->assets[i].path);
    EXPECT_EQ(v2->assets[i].type, json->assets[i].type);
    EXPECT_EQ(v2->assets[i].size, json->assets[i].size);
  }
  // Without an id, an entry is known by its path exactly as written, before the root path is
  // applied.
  EXPECT_EQ(json->assets[1].id, "../assets/week3/a.txt");
  EXPECT_EQ(json->assets[0].size, 7);
  // An entry without a size counts as 100.
  EXPECT_EQ(json->assets[2].size, 100);
  // The manifest names no root path, so the one passed to parse is kept.
  EXPECT_EQ(json->rootPath, "root");
  // Empty text and absent text both give no manifest.
  EXPECT_FALSE(AssetManifest::parse(std::string(), "root"));
  EXPECT_FALSE(AssetManifest::parse(std::nullopt, "root"));
}

TEST_F(ManifestTest, PreloadProgressWeighsBySize) {
  // The root path ".." leads from the manifest folder back to the tree's top, so the entries can
  // name "assets/..." directly.
  write("manifest/p.json", R"({"rootPath":"..","assets":[
    {"id":"a","path":"assets/week3/a.txt","type":"TEXT","preload":true,"size":30},
    {"id":"b","path":"assets/week3/a.txt","type":"TEXT","preload":true},
    {"id":"c","path":"assets/week3/a.txt","type":"TEXT"}]})");
  Assets::setLibraryPath("p", path("manifest/p.json"));
  std::vector<std::pair<int32_t, int32_t>> seen;
  ASSERT_TRUE(Assets::loadLibrary("p", [&](int32_t l, int32_t t) { seen.emplace_back(l, t); }).get().asRef());
  // One call for each of the two preloaded entries; "c" is not marked for preloading and takes no
  // part.
  ASSERT_EQ(seen.size(), 2u);
  // The stated 30 plus the default 100 for the entry without a size gives 130, reached when both
  // are loaded.
  EXPECT_EQ(seen.back(), std::make_pair(130, 130));
}

TEST_F(ManifestTest, EachFailureGivesItsMessageOnceAndNoLibrary) {
  write("manifest/bad.json", "{not json");
  write("manifest/odd.json", R"({"libraryType":"no.such.Library"})");
  write("manifest/types.json", R"({"assets":[{"id":"q","path":"q","type":"STRANGE"},{"id":"r","path":"r","type":"TEXT"}]})");
  // This library gets no setLibraryPath call: further down, its folder path itself serves as the
  // name to load.
  write("x.bundle/library.json", R"({"assets":[]})");
  for (const char* name : {"bad", "odd", "types"}) Assets::setLibraryPath(name, path(std::string("manifest/") + name + ".json"));
  // The path is registered but the file is never written, so the load fails at reading, before any
  // parsing.
  Assets::setLibraryPath("gone", path("manifest/gone.json"));

  EXPECT_TRUE(Assets::loadLibrary("gone").get().isNull());
  EXPECT_TRUE(Assets::loadLibrary("bad").get().isNull());
  EXPECT_TRUE(Assets::loadLibrary("odd").get().isNull());
  EXPECT_EQ(linesWith("There is no asset library with an ID of \"gone\""), 1);
  EXPECT_EQ(linesWith("Cannot parse asset manifest for library \"bad\""), 1);
  // An unknown library type leaves two lines: this one names the type, the next one names the
  // library that could not be opened.
  EXPECT_EQ(linesWith("Could not find library type: no.such.Library"), 1);
  EXPECT_EQ(linesWith("Cannot open library \"odd\""), 1);
  // A failed load must not leave a half-made library registered under its name.
  EXPECT_FALSE(Assets::getLibrary("gone") || Assets::getLibrary("bad") || Assets::getLibrary("odd"));

  // An entry of an unknown type is left out at load, with its message.
  ASSERT_TRUE(Assets::loadLibrary("types").get().asRef());
  // Only the bad entry is lost. The library still loads, and its other entry can be found.
  EXPECT_EQ(linesWith("Unknown asset type: STRANGE"), 1);
  EXPECT_FALSE(Assets::exists("types:q"));
  EXPECT_TRUE(Assets::exists("types:r", "TEXT"));

  // A name ending in ".bundle" is a folder holding "library.json".
  EXPECT_TRUE(Assets::loadLibrary(path("x.bundle")).get().asRef());

  // Reads of what nothing holds: null, with the message, never raised.
  lines_.clear();
  EXPECT_FALSE(Assets::getBitmapData("nolib:pic.png"));
  EXPECT_EQ(linesWith("There is no asset library named \"nolib\", or it is not yet preloaded"), 1);
  // Changes the wording for a missing library: once preloading is marked as done, the message no
  // longer suggests that the library may still be on its way.
  Assets::setPreloaded(true);
  EXPECT_FALSE(Assets::getBytes("nolib:pic.png"));
  // The search text is the beginning of both wordings, so it also matches the line from the bitmap
  // read above, which makes two.
  EXPECT_EQ(linesWith("There is no asset library named \"nolib\""), 2);
  // Still one, from before the switch, so the second read used the shorter message.
  EXPECT_EQ(linesWith("not yet preloaded"), 1);
  // The library and the id both exist here, but the entry is TEXT, so the message names the type
  // that was asked for.
  EXPECT_FALSE(Assets::getBitmapData("types:r"));
  EXPECT_EQ(linesWith("There is no IMAGE asset with an ID of \"types:r\""), 1);
}

TEST_F(ManifestTest, AnUnloadedLibraryGoesOnServing) {
  write("manifest/u.json", R"({"rootPath":"..","assets":[{"id":"a","path":"assets/week3/a.txt","type":"TEXT"}]})");
  Assets::setLibraryPath("u", path("manifest/u.json"));
  rt::Ref<AssetLibrary> lib = rt::refCast<AssetLibrary>(Assets::loadLibrary("u").get().asRef());
  ASSERT_TRUE(lib);
  // The library stays registered after unload and keeps its entries, so reads through Assets and
  // directly on the library both still reach the file.
  lib->unload();
  EXPECT_EQ(Assets::getText("u:a").value_or(""), "alpha");
  EXPECT_EQ(lib->getText("a").value_or(""), "alpha");
}

namespace {
// Drops the four-character marker, reads the rest as a JSON manifest and rebuilds the result as a
// list of records, the shape AssetManifest::parse is given for a serialized list.
rt::Value fakeUnserialize(const std::string& text) {
  // The test's serialized form is the JSON text behind a marker; the real
  // reader is the save format's, plugged in by the program's start-up.
  EXPECT_TRUE(text.starts_with("ser:"));
  auto list = rt::newArray();
  auto parsed = AssetManifest::parse(std::string(R"({"assets":)") + text.substr(4) + "}", "");
  for (const AssetManifest::Entry& e : parsed->assets) {
    auto r = rt::newRecord();
    r->set("id", rt::Value(e.id));
    // An absent path is left out of the record and not stored as an empty one.
    if (e.path) r->set("path", rt::Value(*e.path));
    r->set("type", rt::Value(e.type));
    // A size of 100 is left out, so the reader of the records must supply the default itself for
    // the two libraries to match.
    if (e.size != 100) r->set("size", rt::Value(e.size));
    list->push(rt::Value(r));
  }
  return rt::Value(list);
}
}  // namespace
