// Asset ids: the library order, the probes it makes, the song folder rule.
#include <functional>

#include "DataFixture.h"
#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "game/data/Paths.h"
#include "runtime/Reflect.h"

namespace {

using game::Paths;
using Strings = std::vector<std::string>;

class PathsTest : public gametest::DataTest {};

// The order under test is the level's own library, then shared, then the default path, which is
// returned unprobed when both miss.
TEST_F(PathsTest, LibraryOrderAndItsProbes) {
  // A row names every lookup in order, so one that is added, dropped or swapped fails the test
  // even when the returned id is still right.
  struct Row {
    const char* what;
    // Without a value no level is set at all, which differs from a level whose library holds
    // nothing: the rows then expect no probe, not even of shared.
    std::optional<std::string> level;
    Strings images;  // ids registered as images
    std::function<std::string()> call;
    std::string id;
    Strings probes;
  };
  const std::string week = "week5:assets/week5/images/y.png", shared = "shared:assets/shared/images/y.png";
  const Row rows[] = {
      {"the week's own", "week5", {week, shared}, [] { return Paths::image("y"); }, week, {"IMAGE " + week}},
      {"then shared", "week5", {shared}, [] { return Paths::image("y"); }, shared, {"IMAGE " + week, "IMAGE " + shared}},
      {"else the default library", "week5", {}, [] { return Paths::image("y"); }, "assets/images/y.png",
       {"IMAGE " + week, "IMAGE " + shared}},
      // An asset of another type under the id does not count.
      {"by type", "week5", {week}, [] { return Paths::json("y"); }, "assets/data/y.json",
       {"TEXT week5:assets/week5/data/y.json", "TEXT shared:assets/shared/data/y.json"}},
      {"preload", "week5", {week}, [] { return Paths::image("y", "preload"); }, "assets/images/y.png", {}},
      {"default", "week5", {week}, [] { return Paths::image("y", "default"); }, "assets/images/y.png", {}},
      {"tutorial", "week5", {}, [] { return Paths::image("y", "tutorial"); }, "tutorial:assets/tutorial/images/y.png",
       {}},
      {"no level: no probe of shared", std::nullopt, {shared}, [] { return Paths::image("y"); }, "assets/images/y.png",
       {}},
      {"sounds", std::nullopt, {}, [] { return Paths::sound("x"); }, "assets/sounds/x.ogg", {}},
      {"music", "week5", {}, [] { return Paths::music("m"); }, "assets/music/m.ogg",
       {"MUSIC week5:assets/week5/music/m.ogg", "MUSIC shared:assets/shared/music/m.ogg"}},
      {"voices", "week5", {}, [] { return Paths::voices("Dad Battle"); }, "songs:assets/songs/dadbattle/Voices.ogg",
       {}},
      {"inst", "week5", {}, [] { return Paths::inst("Philly Nice"); }, "songs:assets/songs/philly/Inst.ogg", {}},
      // Case is folded before the alias test.
      {"folded alias", std::nullopt, {}, [] { return Paths::inst("DAD-BATTLE"); },
       "songs:assets/songs/dadbattle/Inst.ogg", {}},
      {"fonts", "week5", {}, [] { return Paths::font("vcr.ttf"); }, "assets/fonts/vcr.ttf", {}},
  };
  for (const Row& r : rows) {
    // What the row before registered has to go: the second row would otherwise still find the
    // week's own image left by the first.
    platform::Assets::clear();
    for (const auto& id : r.images) addAsset(id, "IMAGE");
    Paths::set_currentLevel(r.level);
    // Drops the probes recorded so far, so that the comparison below sees just those of this row's
    // call.
    probes->take();
    EXPECT_EQ(r.call(), r.id) << r.what;
    EXPECT_EQ(probes->take(), r.probes) << r.what;
  }
}

TEST_F(PathsTest, TheCurrentLevelIsStoredLowerCased) {
  EXPECT_EQ(Paths::get_currentLevel(), std::nullopt);
  Paths::setCurrentLevel("Week2");
  EXPECT_EQ(Paths::get_currentLevel(), "week2");
  rt::Value paths = rt::resolveClass("game.data.Paths");
  EXPECT_EQ(rt::getStaticProperty(paths, "currentLevel"), rt::Value("week2"));
  // The write by name has to pass through the setter too: a plain store into the field would leave
  // "WEEK7" in upper case.
  rt::setStaticProperty(paths, "currentLevel", rt::Value("WEEK7"));
  EXPECT_EQ(Paths::get_currentLevel(), "week7");
  EXPECT_EQ(rt::getStatic(paths, "SOUND_EXT"), rt::Value("ogg"));
}

TEST_F(PathsTest, RandomSoundsFollowTheSharedGenerator) {
  constexpr int32_t kSeed = 12345;
  // A second generator with the same seed foretells the draws. The n-th sound must use the n-th
  // int_(1, 3), so one extra draw inside soundRandom would shift the rest of the list.
  auto twin = rt::New<gx::GxRandom>(kSeed);
  gx::GxG::random->set_initialSeed(kSeed);
  Strings expected, got;
  for (int i = 0; i < 30; ++i) {
    expected.push_back("assets/sounds/x" + std::to_string(twin->int_(1, 3)) + ".ogg");
    got.push_back(Paths::soundRandom("x", 1, 3));
  }
  EXPECT_EQ(got, expected);
  // Both ends of the range 1 to 3 belong to it. The fixed seed makes this repeatable, so 30 draws
  // either reach all three names on each run or on none.
  for (const char* n : {"x1", "x2", "x3"})
    EXPECT_NE(std::find(got.begin(), got.end(), std::string("assets/sounds/") + n + ".ogg"), got.end()) << n;
}

TEST_F(PathsTest, AtlasesResolveTheImageThenTheDescription) {
  // Real files stand behind both ids because the description has to be parsed to give frames. They
  // are registered in shared while the level is week1, so each lookup misses once before it hits.
  platform::Assets::registerFile("shared:assets/shared/images/spin.png", "IMAGE", "tests/engine/render/data/spin.png");
  platform::Assets::registerFile("shared:assets/shared/images/spin.xml", "TEXT", "tests/engine/render/data/spin.xml");
  Paths::setCurrentLevel("week1");
  probes->take();
  rt::Ref<gx::GxAtlasFrames> frames = Paths::getSparrowAtlas("spin");
  ASSERT_TRUE(frames);
  EXPECT_GT(frames->get_numFrames(), 0);
  // Both probes for the image come before the first one for the description: two files with two
  // libraries each make four lines.
  EXPECT_EQ(probes->take(), (Strings{"IMAGE week1:assets/week1/images/spin.png", "IMAGE shared:assets/shared/images/spin.png",
                                     "TEXT week1:assets/week1/images/spin.xml", "TEXT shared:assets/shared/images/spin.xml"}));
}

}  // namespace
