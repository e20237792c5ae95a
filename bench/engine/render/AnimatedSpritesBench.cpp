// The game loop's frame with 300 animated sprites of one atlas drawn into two
// cameras (a world camera zoomed to 1.05 following one of them, and a HUD
// camera with a transparent background) at 120 updates a second: the game
// object's updates and draw, then the stage renderer's pass over both
// cameras' canvases. Each iteration is one frame of the application on the
// manual clock. Counters: updates, heap allocations and platform draw calls
// per frame after warm-up.
//
// Argument 0: the recording back end (headless); 1: GL in a window (needs an
// X display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/EngineBoot.h"
#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/GxState.h"
#include "engine/debug/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/input/Boot.h"
#include "engine/input/GxMouse.h"
#include "engine/render/Boot.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxSprite.h"
#include "engine/sound/Boot.h"
#include "engine/system/GxSplash.h"
#include "engine/util/Boot.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "testing/AllocCounter.h"

namespace {

using gx::GxCamera;
using gx::GxG;
using gx::GxSprite;

constexpr int kSprites = 300;
constexpr int kFrames = 16;

// A 256 x 256 sheet of 16 frames of 48 x 48, every other one trimmed.
std::string atlasDescription() {
  std::ostringstream xml;
  xml << "<TextureAtlas imagePath=\"run.png\">\n";
  for (int i = 0; i < kFrames; ++i) {
    const int x = (i % 4) * 64, y = (i / 4) * 64;
    xml << "  <SubTexture name=\"run" << (i < 10 ? "000" : "00") << i << "\" x=\"" << x << "\" y=\"" << y << "\"";
    if (i % 2)
      xml << " width=\"40\" height=\"44\" frameX=\"-4\" frameY=\"-2\" frameWidth=\"48\" frameHeight=\"48\"/>\n";
    else
      xml << " width=\"48\" height=\"48\"/>\n";
  }
  xml << "</TextureAtlas>\n";
  return xml.str();
}

class CrowdState : public gx::GxState {
  GX_CLASS(CrowdState, gx::GxState)
 public:
  static int64_t updates;
  std::vector<rt::Ref<GxSprite>> sprites;

  void construct() { gx::GxState::construct(); }
  void create() override {
    auto world = rt::New<GxCamera>();
    world->set_zoom(1.05);
    GxG::cameras->reset(world);
    auto hud = rt::New<GxCamera>();
    hud->bgColor = gx::GxColor(0);
    GxG::cameras->add(hud);  // a default draw target too: every sprite draws in both
    auto sheet = rt::New<platform::BitmapData>(256, 256, true, int32_t(0xFF8040C0u));
    auto atlas = gx::GxAtlasFrames::fromSparrow(rt::Value(sheet), rt::Value(atlasDescription()));
    for (int i = 0; i < kSprites; ++i) {
      auto s = rt::New<GxSprite>(double(i % 20) * 64.0, double(i / 20) * 48.0);
      s->set_frames(atlas);
      s->animation->addByPrefix("run", "run", 12 + i % 12);
      s->animation->play(std::string("run"), false, false, i % kFrames);
      s->set_angle(double(i % 8) * 15.0);
      s->velocity->set(double(i % 5) * 4.0 - 8.0, double(i % 3) * 3.0 - 3.0);
      s->angularVelocity = double(i % 7) * 10.0 - 30.0;
      add(s);
      sprites.push_back(s);
      if (i == kSprites / 2) world->follow(s, gx::GxCameraFollowStyle::LOCKON, 0.1);
    }
  }
  void update(double elapsed) override {
    // Every two seconds the crowd turns back, so it stays in view however
    // long the benchmark runs.
    if (++updates % 240 == 0)
      for (const auto& s : sprites) s->velocity->set(-s->velocity->x, -s->velocity->y);
    gx::GxState::update(elapsed);
  }
};
int64_t CrowdState::updates = 0;
GX_DEFINE_CLASS(CrowdState, "bench.CrowdState") {}

struct Game {
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  std::shared_ptr<platform::gpu::StageRenderer> renderer;
  rt::Ref<gx::GxGame> game;

  explicit Game(bool gl) {
    gxtest::bootEngineForTests();
    if (gl) {
      app = platform::Application::createSdl(std::make_shared<platform::ManualClock>());
    } else {
      app = platform::Application::createHeadless();
    }
    platform::WindowAttributes a;
    a.width = 1280, a.height = 720;
    app->createWindow(a);
    stage = platform::Lib::start(app);
    renderer = platform::gpu::installStageRenderer(*app, *stage);
    game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<CrowdState>(), 1.0, 120, 120, true, false);
    platform::Lib::get_current()->addChild(game);
  }
  ~Game() {
    app->setRenderHook(nullptr);
    renderer.reset();
    platform::Lib::reset();
    game = nullptr;
    stage = nullptr;
    app = nullptr;
    gxtest::resetEngineForTests();
  }
};

void BM_AnimatedSpritesTwoCameras(benchmark::State& state) {
  const bool gl = state.range(0) != 0;
  if (gl && !std::getenv("DISPLAY")) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  Game g(gl);
  // Warm-up: two seconds, so every animation has wrapped and every item,
  // array, texture and draw list has grown to its size.
  g.app->runFrames(240);
  GxG::mouse->set_visible(false);
  CrowdState::updates = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    g.app->runFrame();
    allocations += scope.count();
  }
  const double n = double(state.iterations());
  state.counters["updatesPerFrame"] = double(CrowdState::updates) / n;
  state.counters["allocsPerFrame"] = double(allocations) / n;
  state.counters["cameras"] = double(GxG::cameras->list.size());
  if (!gl) {
    size_t draws = 0;
    auto& rec = static_cast<platform::gpu::RecordingBackend&>(g.renderer->backend());
    for (const auto& r : rec.last.records) draws += r.textureCount > 0;
    state.counters["texturedDrawsPerFrame"] = double(draws);
  }
  // The quads of the last frame, per camera (sprites off a camera's view are
  // not queued in it).
  for (size_t c = 0; c < GxG::cameras->list.size(); ++c) {
    int32_t quads = 0;
    for (gx::GxDrawBaseItem* i = GxG::cameras->list[c]->_headOfDrawStack; i; i = i->next)
      if (auto* q = dynamic_cast<gx::GxDrawQuadsItem*>(i)) quads += q->quadCount();
    state.counters[c == 0 ? "worldQuads" : "hudQuads"] = double(quads);
  }
}
BENCHMARK(BM_AnimatedSpritesTwoCameras)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
