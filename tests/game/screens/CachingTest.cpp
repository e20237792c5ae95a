// The caching screen over a temporary asset tree: what the worker lists and
// reads (tracks kept encoded, as their voices stream them), the caption and the logo as items arrive one update at a time,
// the hand-over to the title screen, and the tracks served from the sound
// cache afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../data/DataFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/GxGraphic.h"
#include "game/screens/Caching.h"
#include "game/screens/CachingWorker.h"
#include "game/screens/TitleState.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/audio/VorbisDecoder.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/screens/access/CachingAccess.h"

using gxtest::GameBaseAccess;

using gametest::CachingAccess;

namespace gametest {

// Takes over one item per update, so each step of the progress shows.
class OneByOneCaching : public game::Caching {
  GX_CLASS(OneByOneCaching, game::Caching)
 public:
  void construct() { game::Caching::construct(); }

 protected:
  size_t itemsPerUpdate() const override { return 1; }
};

GX_DEFINE_CLASS(OneByOneCaching, "test.OneByOneCaching") { c.constructor<>(); }

}  // namespace gametest

namespace {

namespace fs = std::filesystem;
using platform::Assets;

constexpr const char* kLogo = "assets/images/TolvaEngineLogo.png";
constexpr const char* kInst = "songs:assets/songs/dadbattle/Inst.ogg";

class CachingTest : public gametest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    savedCwd = fs::current_path();
    root = fs::temp_directory_path() / ("gx-caching-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    fs::current_path(root);
  }
  void TearDown() override {
    if (game && GameBaseAccess::_state(*game)) GameBaseAccess::_state(*game)->destroy();
    Assets::unregister(kLogo);
    fs::current_path(savedCwd);
    fs::remove_all(root);
    DataTest::TearDown();
  }

  void file(const fs::path& path, const std::string& bytes = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void folder(const fs::path& path) { fs::create_directories(path); }
  // A real Ogg Vorbis track (the engine's beep) as a file the registry serves under the id.
  void track(const std::string& id, const fs::path& path) {
    rt::Ref<platform::ByteArray> beep = Assets::getBytes("gx/sounds/beep.ogg");
    ASSERT_TRUE(beep);
    file(path, std::string(beep->bytes.begin(), beep->bytes.end()));
    Assets::registerFile(id, "MUSIC", path.string());
  }
  // 3 images and a text file among the characters, a song with its
  // instrumental only and an empty song folder.
  void standardTree() {
    for (const char* name : {"a.png", "b.png", "c.png"}) file(fs::path(game::kCharacterFolder) / name, "not a png");
    file(fs::path(game::kCharacterFolder) / "notes.txt");
    track(kInst, fs::path(game::kSongFolder) / "Dad Battle" / "Inst.ogg");
    folder(fs::path(game::kSongFolder) / "Philly Nice");
  }

  // The game with the state class as its first state, after its first frame.
  game::Caching& start(const rt::Value& stateClass, bool withLogo = false) {
    gametest::RecMain& m = installMain();
    gxtest::GameOptions o;
    o.record = false;
    o.addToStage = false;
    makeGame(o);
    // A 4 x 4 logo.
    if (withLogo) Assets::registerFile(kLogo, "IMAGE", GX_SOURCE_DIR "/tests/platform/bitmap/data/rgba4x4.png");
    gxtest::GameAccess::_initialState(*game) = stateClass;
    m.addChild(game);
    frame(1000.0 / 60);
    auto* caching = dynamic_cast<game::Caching*>(GameBaseAccess::_state(*game).get());
    EXPECT_TRUE(caching);
    return *caching;
  }
  bool onTitle() { return dynamic_cast<game::TitleState*>(GameBaseAccess::_state(*game).get()) != nullptr; }
  // A cached track holds neither the file's bytes nor decoded samples, only
  // the file's name and identity, with the layout, length and tags a whole
  // decode of the same bytes gives.
  static void expectKeptAsStreamed(const platform::PcmPtr& pcm) {
    ASSERT_TRUE(pcm);
    rt::Ref<platform::ByteArray> beep = Assets::getBytes("gx/sounds/beep.ogg");
    ASSERT_TRUE(beep);
    const platform::PcmPtr whole = platform::decodeVorbis(beep->bytes, "beep");
    ASSERT_TRUE(whole);
    EXPECT_TRUE(pcm->streamed());
    EXPECT_TRUE(pcm->samples.empty());
    EXPECT_FALSE(pcm->encoded);
    ASSERT_TRUE(pcm->file);
    EXPECT_TRUE(pcm->file->path.ends_with("Inst.ogg")) << pcm->file->path;
    EXPECT_EQ(pcm->file->size, beep->bytes.size());
    EXPECT_EQ(pcm->frames(), whole->frames());
    EXPECT_EQ(pcm->lengthMs(), whole->lengthMs());
    EXPECT_EQ(pcm->channels, whole->channels);
    EXPECT_EQ(pcm->rate, whole->rate);
    EXPECT_EQ(pcm->title, whole->title);
  }

  fs::path root, savedCwd;
};

TEST_F(CachingTest, WorkerListsImagesAndSongsAndDecodesPresentTracks) {
  standardTree();
  file(fs::path(game::kSongFolder) / "readme");  // a plain file is a song too
  folder(fs::path(game::kSongFolder) / "Dad-Battle");
  file(fs::path(game::kSongFolder) / "bad" / "Inst.ogg", "OggS but not really");
  Assets::registerFile("songs:assets/songs/bad/Inst.ogg", "MUSIC", (fs::path(game::kSongFolder) / "bad" / "Inst.ogg").string());
  game::CachingHandOver handOver;
  std::atomic<bool> stop = false;
  auto lines = traced([&] { game::cacheAssets(handOver, stop); });
  game::CachingHandOver::Batch batch = handOver.take();
  ASSERT_TRUE(batch.total);
  EXPECT_EQ(*batch.total, 8);
  EXPECT_TRUE(batch.allTaken);
  ASSERT_EQ(batch.items.size(), 8u);
  std::vector<std::string> images, songs;
  for (const game::CachedItem& item : batch.items) {
    (item.isSong ? songs : images).push_back(item.name);
    if (item.name == "dadbattle" && !item.tracks.empty()) {
      ASSERT_EQ(item.tracks.size(), 1u);
      EXPECT_EQ(item.tracks[0].id, kInst);
      expectKeptAsStreamed(item.tracks[0].pcm);
    } else {
      EXPECT_TRUE(item.tracks.empty()) << item.name;
    }
  }
  std::sort(images.begin(), images.end());
  std::sort(songs.begin(), songs.end());
  EXPECT_EQ(images, (std::vector<std::string>{"shared:assets/shared/images/characters/a.png",
                                              "shared:assets/shared/images/characters/b.png",
                                              "shared:assets/shared/images/characters/c.png"}));
  EXPECT_EQ(songs, (std::vector<std::string>{"bad", "dadbattle", "dadbattle", "philly", "readme"}));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0].ends_with(" caching images...")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" caching music...")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(" LOADING: 8 OBJECTS.")) << lines[2];
  EXPECT_TRUE(lines.back().ends_with(" Finished caching...")) << lines.back();
  int bad = 0;
  for (const std::string& l : lines) {
    if (l.find("songs:assets/songs/bad/Inst.ogg") != std::string::npos) ++bad;
    EXPECT_EQ(l.find("not a png"), std::string::npos);
    EXPECT_EQ(l.find("IMAGE"), std::string::npos) << l;  // no image was decoded
  }
  EXPECT_EQ(bad, 1);
}

TEST_F(CachingTest, MissingFolderGivesItsLineAndNothing) {
  folder(game::kSongFolder);
  game::CachingHandOver handOver;
  std::atomic<bool> stop = false;
  auto lines = traced([&] { game::cacheAssets(handOver, stop); });
  game::CachingHandOver::Batch batch = handOver.take();
  EXPECT_EQ(batch.total.value_or(-1), 0);
  EXPECT_TRUE(batch.allTaken);
  int missing = 0;
  for (const std::string& l : lines) missing += l.find(game::kCharacterFolder) != std::string::npos;
  EXPECT_EQ(missing, 1);
}

TEST_F(CachingTest, ProgressShowsItemByItemThenTheTitleFollows) {
  standardTree();
  game::Caching& caching = start(rt::classValueOf<gametest::OneByOneCaching>(), true);
  // A 4 x 4 logo: its corner at (640 - 2, 260 - 2), the caption at (470, 785 - 2).
  EXPECT_DOUBLE_EQ(CachingAccess::tolvaLogo(caching)->x, 638);
  EXPECT_DOUBLE_EQ(CachingAccess::tolvaLogo(caching)->y, 258);
  EXPECT_DOUBLE_EQ(CachingAccess::text(caching)->x, 470);
  EXPECT_DOUBLE_EQ(CachingAccess::text(caching)->y, 783);
  EXPECT_NEAR(CachingAccess::tolvaLogo(caching)->scale->x, 0.6, 1e-9);
  caching.handOver().waitFinished();
  while (CachingAccess::done(caching) < 3) caching.update(1.0 / 60);
  EXPECT_EQ(CachingAccess::toBeDone(caching), 5);
  EXPECT_EQ(CachingAccess::text(caching)->text, "Loading... (3/5)");
  EXPECT_DOUBLE_EQ(CachingAccess::tolvaLogo(caching)->alpha, 0.6);
  EXPECT_DOUBLE_EQ(CachingAccess::text(caching)->alpha, 0.6);
  for (int i = 0; i < 10 && !onTitle(); ++i) frame(1000.0 / 60);
  ASSERT_TRUE(onTitle());
  for (const char* name : {"a", "b", "c"})
    EXPECT_FALSE(gx::GxG::bitmap->checkCache(std::string("shared:assets/shared/images/characters/") + name + ".png"));
  // The track comes from the sound cache: its file is gone.
  fs::remove(fs::path(game::kSongFolder) / "Dad Battle" / "Inst.ogg");
  auto sound = rt::refCast<platform::Sound>(Assets::getMusic(kInst));
  ASSERT_TRUE(sound);
  expectKeptAsStreamed(sound->pcm());
  EXPECT_EQ(Assets::getSound(kInst), sound);
  // Played now, it says its file is gone, and nothing plays.
  rt::Ref<platform::SoundChannel> channel;
  auto lines = traced([&] { channel = sound->play(); });
  EXPECT_FALSE(channel);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Inst.ogg\" is not played: it cannot be opened"), std::string::npos) << lines[0];
}

TEST_F(CachingTest, EmptyFoldersShowNothingAndGoToTheTitle) {
  folder(game::kCharacterFolder);
  folder(game::kSongFolder);
  game::Caching& caching = start(rt::classValueOf<game::Caching>());
  rt::Ref<gx::GxSprite> logo = CachingAccess::tolvaLogo(caching);
  rt::Ref<gx::GxText> text = CachingAccess::text(caching);
  caching.handOver().waitFinished();
  for (int i = 0; i < 10 && !onTitle(); ++i) {
    frame(1000.0 / 60);
    EXPECT_EQ(logo->alpha, 0);
    EXPECT_EQ(text->alpha, 0);
  }
  EXPECT_TRUE(onTitle());
}

TEST_F(CachingTest, MissingLogoGivesAZeroSizeLogoAndTheCaptionStillWorks) {
  standardTree();
  game::Caching& caching = start(rt::classValueOf<gametest::OneByOneCaching>());
  // Laid out as a logo of no size.
  EXPECT_DOUBLE_EQ(CachingAccess::tolvaLogo(caching)->x, 640);
  EXPECT_DOUBLE_EQ(CachingAccess::tolvaLogo(caching)->y, 260);
  EXPECT_DOUBLE_EQ(CachingAccess::text(caching)->x, 470);
  EXPECT_DOUBLE_EQ(CachingAccess::text(caching)->y, 785);
  caching.handOver().waitFinished();
  while (CachingAccess::done(caching) < 1) caching.update(1.0 / 60);
  EXPECT_EQ(CachingAccess::text(caching)->text, "Loading... (1/5)");
}

TEST_F(CachingTest, DestroyWhileCachingStopsTheWorker) {
  for (int i = 0; i < 200; ++i) folder(fs::path(game::kSongFolder) / ("song " + std::to_string(i)));
  game::Caching& caching = start(rt::classValueOf<game::Caching>());
  caching.destroy();  // joins the worker, wherever it was
  GameBaseAccess::_state(*game) = nullptr;
  SUCCEED();
}

}  // namespace
