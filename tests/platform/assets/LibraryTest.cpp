/*
 * Registers asset libraries by name and checks how ids find their library, how long decoded
 * objects stay cached, and what replacing a library lets go. The entries share one small file and
 * a loader that copies its bytes, so objects are told apart by identity and not by content.
 * Libraries, cache and loaders are static state, which the fixture sets up and clears around each
 * test. The last test uses a library directly, through the futures its load methods return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "runtime/Error.h"

using platform::AssetLibrary;
using platform::Assets;

namespace {

// Decodes any bytes as themselves, so cached objects can be told apart.
rt::Ref<rt::Object> asBytes(const std::string&, const std::vector<uint8_t>& bytes, std::string&) {
  return rt::New<platform::ByteArray>(bytes);
}

// Counts unload calls, so a test can see that a library was let go exactly once. The base class's
// unload is not called.
class CountingLibrary : public AssetLibrary {
 public:
  void unload() override { ++unloads; }
  int unloads = 0;
};

class AssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootBitmap();
    platform::bootDisplay();
    platform::resetAssets();
    Assets::setLoader("SOUND", asBytes);
    // One file per process: suites of several checkouts may run at once.
    file_ = std::filesystem::temp_directory_path() / ("gx-library-test-" + std::to_string(getpid()) + ".ogg");
    std::ofstream(file_) << "bytes";
  }
  void TearDown() override {
    // An empty function takes the loader out again.
    Assets::setLoader("SOUND", {});
    platform::resetAssets();
    std::filesystem::remove(file_);
  }
  std::filesystem::path file_;
};

TEST_F(AssetLibraryTest, IdsSplitAtTheFirstColonAndFallToTheOwnEntries) {
  auto songs = rt::New<CountingLibrary>();
  // The entry's own name contains a colon. Because only the first one splits, "songs:a:b.ogg"
  // means "a:b.ogg" in "songs".
  songs->addFile("a:b.ogg", "SOUND", file_.string());
  Assets::registerLibrary("songs", songs);
  auto game = rt::New<CountingLibrary>();
  game->addFile("x.ogg", "SOUND", file_.string());
  Assets::registerLibrary("default", game);

  EXPECT_TRUE(Assets::exists("songs:a:b.ogg", "SOUND"));
  EXPECT_TRUE(Assets::exists("x.ogg"));
  // An empty library part means the default library.
  EXPECT_TRUE(Assets::exists(":x.ogg", "SOUND"));
  // An entry declared as SOUND also answers to MUSIC.
  EXPECT_TRUE(Assets::exists("default:x.ogg", "MUSIC"));
  // A library named in the id does not fall back on the default one, which does hold "x.ogg".
  EXPECT_FALSE(Assets::exists("songs:x.ogg"));
  // The engine's own resources answer an id no library holds.
  EXPECT_TRUE(Assets::exists("gx/sounds/beep.ogg", "SOUND"));
  EXPECT_EQ(Assets::getText("default:x.ogg"), "bytes");
}

TEST_F(AssetLibraryTest, ReplacingALibraryDropsItsCacheAndMovesItsListener) {
  auto first = rt::New<CountingLibrary>();
  first->addFile("x.ogg", "SOUND", file_.string());
  auto other = rt::New<CountingLibrary>();
  other->addFile("y.ogg", "SOUND", file_.string());
  Assets::registerLibrary("default", first);
  Assets::registerLibrary("other", other);
  rt::Ref<rt::Object> x = Assets::getSound("x.ogg");
  rt::Ref<rt::Object> y = Assets::getSound("other:y.ogg");
  ASSERT_TRUE(x && y);
  EXPECT_EQ(Assets::getSound("x.ogg"), x);
  // Registering a library hooks its change callback. The replacement below must move that hook, so
  // the old library can no longer report changes.
  ASSERT_TRUE(first->onChange);

  auto second = rt::New<CountingLibrary>();
  second->addFile("x.ogg", "SOUND", file_.string());
  Assets::registerLibrary("default", second);
  EXPECT_EQ(first->unloads, 1);
  EXPECT_FALSE(first->onChange);
  EXPECT_TRUE(second->onChange);
  // The first object is still held here, so a different pointer proves a fresh decode and not a
  // reused address.
  EXPECT_NE(Assets::getSound("x.ogg"), x);
  // Only the replaced library's cache entries go; the other library's object is the same as
  // before.
  EXPECT_EQ(Assets::getSound("other:y.ogg"), y);
  // Registering null under a name removes the library.
  Assets::registerLibrary("default", nullptr);
  EXPECT_FALSE(Assets::getLibrary("default"));
  EXPECT_FALSE(Assets::exists("x.ogg"));
}

TEST_F(AssetLibraryTest, PinnedSoundsOutliveTheKitCacheUnlessDropped) {
  auto kept = rt::New<platform::ByteArray>();
  auto dropped = rt::New<platform::ByteArray>();
  Assets::pinSound("kept.ogg", kept);
  Assets::pinSound("dropped.ogg", dropped);
  // The function is asked by id, and true means the pinned sound goes. The plain clearCache below
  // drops pinned sounds without asking.
  Assets::clearKitCache([](const std::string& id) { return id == "dropped.ogg"; });
  EXPECT_EQ(Assets::getSound("kept.ogg"), kept);
  EXPECT_FALSE(Assets::getSound("dropped.ogg"));
  Assets::clearCache();
  EXPECT_FALSE(Assets::getSound("kept.ogg"));
}

TEST_F(AssetLibraryTest, LoadsGiveFutures) {
  auto library = rt::New<AssetLibrary>();
  library->addFile("x.ogg", "SOUND", file_.string());
  EXPECT_EQ(library->loadText("x.ogg").get().asString(), "bytes");
  EXPECT_TRUE(library->loadAudioBuffer("x.ogg").get().isObject());
  EXPECT_THROW(library->loadBytes("missing").get(), rt::Error);
  try {
    library->getAsset("x.ogg", "TEMPLATE");
    ADD_FAILURE();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Not sure how to get template: x.ogg");
  }
  EXPECT_THROW(library->getAsset("x.ogg", "VIDEO"), rt::Error);
  // The leading UTF-8 byte order mark is removed, while the final 0xFF, which is not valid UTF-8,
  // passes through unchanged.
  EXPECT_EQ(AssetLibrary::decodeText({0xEF, 0xBB, 0xBF, 'a', 0xFF}), "a\xFF");
}

}  // namespace
