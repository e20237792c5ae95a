// One animated sprite from its files to checked pixels: the fixture atlas
// (tests/engine/render/data, written by tools/make_render_fixtures.py) read
// into a sprite, run by the game object on the real frame loop (SDL window,
// manual clock), drawn through the GL back end and read back after chosen
// updates. Each read-back is compared with a golden PNG within 2/255 per
// channel; GX_UPDATE_GOLDENS=1 writes the goldens again instead (for review,
// never in CI). Render label: runs under Xvfb + Mesa.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tests/engine/core/EngineBoot.h"
#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/GxState.h"
#include "engine/debug/Boot.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/input/GxMouse.h"
#include "engine/input/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxSprite.h"
#include "engine/sound/Boot.h"
#include "engine/system/GxSplash.h"
#include "engine/util/Boot.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/bitmap/Image.h"
#include "platform/display/Boot.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "tests/platform/gpu/Fixtures.h"

namespace {

using gx::GxCamera;
using gx::GxG;
using gx::GxSprite;

constexpr int kWidth = 320, kHeight = 180;
const char* const kSheet = "test/spin.png";
const char* const kDescription = "test/spin.xml";
const char* const kGoldenDir = "tests/engine/render/golden";

// The scene: a world camera at zoom 2 following the spinning sprite, a HUD
// camera (transparent background) with a copy of it, and a row of markers
// on the ground that show the scroll.
class SpinState : public gx::GxState {
  GX_CLASS(SpinState, gx::GxState)
 public:
  static SpinState* current;
  rt::Ref<GxSprite> spinner, copy;
  rt::Ref<GxCamera> world, hud;
  rt::Ref<gx::GxAtlasFrames> atlas;
  int32_t updates = 0;

  void construct() { gx::GxState::construct(); }
  void create() override {
    current = this;
    // Other render tests' windows on the same X display take the focus now
    // and then; with auto-pause on, the loop would stop counting updates.
    GxG::autoPause = false;
    // The game-size camera zoomed in by 2 about its centre: a 160 x 90 view.
    world = rt::New<GxCamera>();
    world->set_zoom(2);
    world->bgColor = gx::GxColor(int32_t(0xFF203040u));
    GxG::cameras->reset(world);
    hud = rt::New<GxCamera>();
    hud->bgColor = gx::GxColor(int32_t(0x00000000));
    GxG::cameras->add(hud, false);

    for (int i = 0; i < 12; ++i) {
      auto marker = rt::New<GxSprite>(i * 40.0, 120.0);
      marker->makeGraphic(8, 8, gx::GxColor(int32_t(0xFFA0A0A0u)));
      add(marker);
    }
    atlas = gx::GxAtlasFrames::fromSparrow(rt::Value(std::string(kSheet)), rt::Value(std::string(kDescription)));
    spinner = rt::New<GxSprite>(100.0, 40.0);
    spinner->set_frames(atlas);
    spinner->animation->addByPrefix("spin", "spin", 8);
    spinner->animation->play(std::string("spin"));
    spinner->scale->set(4, 4);
    spinner->updateHitbox();
    spinner->velocity->set(30, 0);
    add(spinner);
    world->follow(spinner, gx::GxCameraFollowStyle::LOCKON);

    copy = rt::New<GxSprite>(8.0, 8.0);
    copy->loadGraphicFromSprite(spinner);
    copy->animation->play(std::string("spin"));
    copy->scale->set(2, 2);
    copy->updateHitbox();
    copy->set_cameras(rt::newArray({rt::Value(hud)}));
    add(copy);
  }
  void update(double elapsed) override {
    ++updates;
    gx::GxState::update(elapsed);
  }
  void destroy() override {
    if (current == this) current = nullptr;
    spinner = copy = nullptr;
    world = hud = nullptr;
    atlas = nullptr;
    gx::GxState::destroy();
  }
};
SpinState* SpinState::current = nullptr;
GX_DEFINE_CLASS(SpinState, "test.SpinState") {}

class FilesToScreen : public ::testing::Test {
 protected:
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  std::shared_ptr<platform::gpu::StageRenderer> renderer;
  rt::Ref<gx::GxGame> game;
  std::filesystem::path storage;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    gputest::pinGlDriver();
    storage = std::filesystem::temp_directory_path() / ("gx_files_to_screen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(storage);
    setenv("GX_STORAGE_DIR", storage.c_str(), 1);
    gxtest::bootEngineForTests();
    platform::Assets::registerFile(kSheet, platform::AssetType::IMAGE, "tests/engine/render/data/spin.png");
    platform::Assets::registerFile(kDescription, platform::AssetType::TEXT, "tests/engine/render/data/spin.xml");

    app = platform::Application::createSdl(std::make_shared<platform::ManualClock>());
    platform::WindowAttributes a;
    a.width = kWidth, a.height = kHeight;
    a.resizable = false;
    app->createWindow(a);
    stage = platform::Lib::start(app);
    renderer = platform::gpu::installStageRenderer(*app, *stage);
    ASSERT_NE(dynamic_cast<platform::gpu::GlBackend*>(&renderer->backend()), nullptr);
    game = rt::New<gx::GxGame>(kWidth, kHeight, rt::classValueOf<SpinState>(), 1.0, 60, 60, true, false);
    platform::Lib::get_current()->addChild(game);
  }

  void TearDown() override {
    if (!app) return;
    app->setRenderHook(nullptr);
    renderer.reset();
    platform::Lib::reset();
    game = nullptr;
    stage = nullptr;
    app = nullptr;
    gxtest::resetEngineForTests();
    std::filesystem::remove_all(storage);
    unsetenv("GX_STORAGE_DIR");
  }

  // Frames of the loop until the scene has run n updates in all; a frame
  // that ran past n (two steps in one frame) fails the test.
  void runUntilUpdate(int32_t n) {
    for (int guard = 0; guard < 4 * n + 8; ++guard) {
      SpinState* s = SpinState::current;
      if (s && s->updates >= n) break;
      app->runFrame();
    }
    ASSERT_NE(SpinState::current, nullptr);
    ASSERT_EQ(SpinState::current->updates, n);
  }

  // What the last frame drew, read before any swap: 0xFFRRGGBB, top-left first.
  std::vector<uint32_t> readBack() {
    // The engine's cursor sits on the view (a window focus event shows it
    // again), so it is hidden just for the read-back.
    GxG::mouse->set_visible(false);
    renderer->render(*stage, kWidth, kHeight);
    auto& gl = static_cast<platform::gpu::GlBackend&>(renderer->backend());
    auto px = gl.readPixels(0, 0, kWidth, kHeight, kHeight);
    for (auto& p : px) p |= 0xFF000000u;
    return px;
  }

  // Compares with (or, under GX_UPDATE_GOLDENS=1, writes) the golden PNG.
  void expectGolden(const std::string& name, const std::vector<uint32_t>& px) {
    const std::string path = std::string(kGoldenDir) + "/" + name + ".png";
    const char* update = std::getenv("GX_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
      std::filesystem::create_directories(kGoldenDir);
      std::vector<uint8_t> rgba;
      rgba.reserve(px.size() * 4);
      for (uint32_t p : px) {
        rgba.push_back(uint8_t(p >> 16));
        rgba.push_back(uint8_t(p >> 8));
        rgba.push_back(uint8_t(p));
        rgba.push_back(255);
      }
      ASSERT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4), 0) << path;
      return;
    }
    auto golden = platform::Image::fromFile(path);
    ASSERT_TRUE(golden) << "missing golden " << path << " (GX_UPDATE_GOLDENS=1 writes it)";
    ASSERT_EQ(golden->width, kWidth);
    ASSERT_EQ(golden->height, kHeight);
    int bad = 0;
    std::ostringstream first;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t got = px[size_t(y * kWidth + x)], want = golden->pixels[size_t(y * kWidth + x)];
        for (int shift : {16, 8, 0}) {
          if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > 2) {
            if (bad++ == 0)
              first << std::hex << "first at (" << std::dec << x << ", " << y << "): got 0x" << std::hex << got
                    << ", want 0x" << want;
            break;
          }
        }
      }
    EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ; " << first.str();
  }

  static void expectRgb(uint32_t got, uint32_t want, const std::string& what) {
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int((got >> shift) & 255), int((want >> shift) & 255), 2)
          << what << std::hex << ": got 0x" << got << ", want 0x" << want;
  }
  static uint32_t at(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y * kWidth + x)]; }
};

TEST_F(FilesToScreen, AnAtlasSpriteRunsThroughTheLoopToTheWindow) {
  struct Spot {
    int x, y;
    uint32_t rgb;
  };
  struct Shot {
    int32_t update;
    int32_t entry;
    std::string golden;
    std::vector<Spot> spots;
  };
  // 8 fps at 60 updates a second: an entry lasts 7.5 updates, so 4, 12 and
  // 20 fall in the middle of entries 0, 1 and 2. The world camera holds the
  // sprite's 128 x 128 box at (96, -6) on screen (LOCKON lifts the target a
  // quarter of its height); the HUD copy's 32 x 32 box is at (8, 8). Spots:
  // each entry's notch corner and body, upright whether the entry is stored
  // trimmed (entry 1: 12 x 10 content at (2, 3)) or turned (entry 2: 16 x 8).
  const uint32_t red = 0xE62828, green = 0x28C83C, blue = 0x3250E6, white = 0xFFFFFF, bg = 0x203040;
  const Shot shots[] = {
      {4, 0, "spin_update04", {{100, 10, white}, {200, 100, red}, {130, 10, red}, {10, 10, white}, {30, 30, red}}},
      {12, 1, "spin_update12", {{200, 22, white}, {116, 94, green}, {100, 10, bg}, {210, 100, bg}, {33, 16, white}}},
      {20, 2, "spin_update20", {{100, 10, white}, {220, 54, blue}, {160, 70, bg}, {10, 10, white}, {38, 22, blue}}},
  };
  for (const Shot& shot : shots) {
    runUntilUpdate(shot.update);
    SpinState& s = *SpinState::current;
    ASSERT_TRUE(s.spinner->animation->get_curAnim());
    EXPECT_EQ(s.spinner->animation->get_curAnim()->curFrame, shot.entry) << "update " << shot.update;
    EXPECT_EQ(s.copy->animation->get_curAnim()->curFrame, shot.entry) << "update " << shot.update;
    const auto px = readBack();
    for (const Spot& p : shot.spots) expectRgb(at(px, p.x, p.y), p.rgb, shot.golden);
    expectGolden(shot.golden, px);
  }
  SpinState& s = *SpinState::current;
  EXPECT_EQ(GxG::cameras->list.size(), 2u);
  const auto frameName = [](GxSprite& sp) { return sp.frame ? sp.frame->name.value_or("") : std::string(); };
  EXPECT_EQ(frameName(*s.spinner), "spin0002");

  // A fade-out of the world camera over 0.5 s, read back 6 updates in
  // (alpha 0.2, entry 3); the HUD camera is not faded.
  s.world->fade(gx::GxColor(gx::GxColor::BLACK), 0.5);
  runUntilUpdate(26);
  EXPECT_NEAR(s.world->_fxFadeAlpha, 0.2, 1e-5);  // a fade-out starts just above 0
  EXPECT_EQ(s.spinner->animation->get_curAnim()->curFrame, 3);
  const auto faded = readBack();
  expectRgb(at(faded, 220, 118), 0xCCCCCC, "faded notch");     // white at 0.8
  expectRgb(at(faded, 100, 10), 0xC0B020, "faded body");       // (240, 220, 40) at 0.8
  expectRgb(at(faded, 36, 36), 0xFFFFFF, "HUD notch unfaded");  // the copy's notch, bottom-right
  expectGolden("spin_fade", faded);

  // A state switch leaves one camera, and the atlas graphic leaves the cache.
  ASSERT_TRUE(s.atlas && s.atlas->parent);
  const std::optional<std::string> key = s.atlas->parent->key;
  ASSERT_TRUE(key);
  EXPECT_TRUE(GxG::bitmap->checkCache(key));
  GxG::switchState(rt::New<gx::GxState>());
  app->runFrame();
  EXPECT_EQ(SpinState::current, nullptr);
  EXPECT_EQ(GxG::cameras->list.size(), 1u);
  EXPECT_FALSE(GxG::bitmap->checkCache(key));
}

}  // namespace
