// The asset catalogue: the eleven libraries in order, where their manifests
// are looked for, what is queued, and the built-in fonts before any library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/entry/ManifestResources.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/text/Boot.h"
#include "platform/text/FontRegistry.h"
#include "runtime/Record.h"

using app::ManifestResources;
using platform::Assets;
namespace fs = std::filesystem;

namespace {

// Checks what ManifestResources::init leaves behind: a manifest path for each library, the split
// between libraries already registered and names still queued, and fonts that resolve with no
// library loaded. A test calls init with null or a config record and reads the outcome back
// through Assets, ManifestResources or FontRegistry. That state belongs to the process, so the
// fixture resets it before and after each test.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootBitmap();
    platform::bootDisplay();
    platform::resetAssets();
    platform::resetText();
    // Comes after resetText, so no reset follows the text boot before the test runs.
    platform::bootText();
  }
  void TearDown() override {
    platform::resetAssets();
    platform::resetText();
  }
};

// "shared" must stay at index 1: the first test erases that position to get the queue it expects.
const std::vector<std::string> kOrder = {"songs", "shared", "tutorial", "week1", "week2", "week3",
                                         "week4", "week5", "week6", "week7", "default"};

}  // namespace

TEST_F(CatalogueTest, QueuesTheElevenLibrariesInOrder) {
  auto shared = rt::New<platform::AssetLibrary>();
  // Registered before init, so init puts the object itself in preloadLibraries and leaves its name
  // out of the ten queued.
  Assets::registerLibrary("shared", shared);
  ManifestResources::init(rt::Value());
  EXPECT_EQ(ManifestResources::rootPath, "./");
  ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraries[0], shared);
  std::vector<std::string> queued = kOrder;
  queued.erase(queued.begin() + 1);
  EXPECT_EQ(ManifestResources::preloadLibraryNames, queued);
  for (const std::string& name : kOrder)
    EXPECT_EQ(Assets::getLibraryPath(name).value_or(""), "./manifest/" + name + ".json");

  // A second init starts over.
  Assets::registerLibrary("shared", nullptr);
  // Were the lists kept, the ten earlier names would still stand before these eleven.
  ManifestResources::init(rt::Value());
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
  EXPECT_EQ(ManifestResources::preloadLibraryNames, kOrder);
}

TEST_F(CatalogueTest, ConfigRootPathMovesEveryManifest) {
  auto config = rt::newRecord();
  // The root path goes in front as it is, with its closing slash: "/data/game/" gives
  // "/data/game/manifest/week1.json".
  config->set("rootPath", rt::Value("/data/game/"));
  ManifestResources::init(rt::Value(config));
  for (const std::string& name : kOrder)
    EXPECT_EQ(Assets::getLibraryPath(name).value_or(""), "/data/game/manifest/" + name + ".json");
}

TEST_F(CatalogueTest, Week3LoadsFromTheWorkingDirectoryWithItsRootPath) {
  const fs::path dir = fs::temp_directory_path() / ("gx-catalogue-" + std::to_string(::getpid()));
  fs::create_directories(dir / "manifest");
  fs::create_directories(dir / "assets/week3");
  std::ofstream(dir / "assets/week3/x.txt") << "x";
  // The ".." is taken from the manifest's own folder, so ./manifest/.. comes out as "./" in the
  // asset path checked below.
  std::ofstream(dir / "manifest/week3.json") << R"({"rootPath":"..","assets":[{"path":"assets/week3/x.txt","type":"TEXT"}]})";
  const fs::path before = fs::current_path();
  // The default root is "./", so the manifest is found only while this folder is the working
  // directory.
  fs::current_path(dir);
  ManifestResources::init(rt::Value());
  auto lib = rt::refCast<platform::AssetLibrary>(Assets::loadLibrary("week3").get().asRef());
  // Restored before the assertion, which would leave the test early.
  fs::current_path(before);
  ASSERT_TRUE(lib);
  EXPECT_EQ(lib->getPath("assets/week3/x.txt").value_or(""), "./assets/week3/x.txt");
  fs::remove_all(dir);
}

TEST_F(CatalogueTest, TheFourFontsAnswerBeforeAnyLibraryLoads) {
  ManifestResources::init(rt::Value());
  platform::FontRegistry& fonts = platform::FontRegistry::get();
  for (const char* name : {"Pixel Arial 11 Bold", "assets/fonts/vcr.ttf", "VCR OSD Mono", "Nokia Cellphone FC Small",
                           "Monsterrat"}) {
    platform::FaceRef face = fonts.resolve(name, false, false, true);
    ASSERT_TRUE(face) << name;
    EXPECT_NE(face.font->assetId.find(name == std::string("VCR OSD Mono") ? "vcr" : ""), std::string::npos) << name;
  }
  // The path and the family name reach one face.
  EXPECT_EQ(fonts.resolve("assets/fonts/vcr.ttf", false, false, true).font,
            fonts.resolve("VCR OSD Mono", false, false, true).font);
  // Two different fonts here show that the match above is not one fallback answering every name.
  EXPECT_NE(fonts.resolve("Pixel Arial 11 Bold", false, false, true).font,
            fonts.resolve("VCR OSD Mono", false, false, true).font);
  EXPECT_TRUE(Assets::exists("assets/fonts/vcr.ttf", "FONT"));
}
