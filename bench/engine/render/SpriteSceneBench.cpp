// The sprite scene that the peer programs of scripts/compare-sprite-scene also
// draw: N animated, rotating sprites from one generated 512 x 512 atlas of 64
// frames of 64 x 64, each moved, turned and given its next frame every update,
// one camera, 1280 x 720, written against the engine as a game would (a
// state, sprites sharing one graphic cut into tiles, an animation whose rate
// is a hair above the update rate, so that every update shows every sprite's
// next frame, as the peers do; velocity and angular velocity).
//
//   bench_sprite_scene [N=10000] [FRAMES=300] [gl|headless]
//
// Prints the peers' line
//   gx sprites=N submit_median_ms=A frame_median_ms=B
// (submit: from the start of the update through the draw to the end of the
// GPU layer's flush, no present; frame: with the present) and then the
// engine's own figures: update + draw alone beside the chosen back end, the
// same on the recording back end (headless, no GL), heap allocations,
// textured draw calls and updates per frame, and what making one of the
// scene's sprites costs (time and heap bytes, the sprite with its graphic
// and animation). Medians over FRAMES frames after a 60-frame warm-up, like
// the peers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/game/GxGame.h"
#include "engine/input/GxMouse.h"
#include "engine/render/GxSprite.h"
#include "platform/app/Application.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "runtime/Function.h"
#include "testing/AllocCounter.h"
#include "tests/engine/core/EngineBoot.h"

namespace {

using gx::GxSprite;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720, kTile = 64, kTiles = 64, kWarmUp = 60;
constexpr double kUpdateRate = 120;
// An entry advances when the animation's time is strictly above its delay:
// at exactly the update rate it would advance every other update.
constexpr double kFrameRate = kUpdateRate * (1 + 1e-6);

int sceneSprites = 10000;
int updates = 0;  // state updates since the last look
// Making the scene's sprites: wall time and heap bytes asked for.
double makeMs = 0;
uint64_t makeBytes = 0;

class SceneState : public gx::GxState {
  GX_CLASS(SceneState, gx::GxState)
 public:
  std::vector<rt::Ref<GxSprite>> sprites;

  void construct() { gx::GxState::construct(); }
  void create() override {
    // The peers' atlas: red and green ramps inside each tile, blue at half.
    auto sheet = rt::New<platform::BitmapData>(512, 512, true, 0);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        sheet->setPixel32(x, y, int32_t(0xFF000000u | uint32_t(x % 64 * 4) << 16 | uint32_t(y % 64 * 4) << 8 | 128u));
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> u(0, 1);
    auto all = rt::New<rt::Array>();
    for (int i = 0; i < kTiles; ++i) all->items.push_back(rt::Value(i));
    // Every random number first: the making is timed alone.
    struct Start {
      double x, y, vx, vy;
      int32_t frame;
    };
    std::vector<Start> starts(static_cast<size_t>(sceneSprites));
    for (Start& st : starts) {
      const double cx = u(rng) * kWidth, cy = u(rng) * kHeight;
      st = {cx - kTile / 2, cy - kTile / 2, u(rng) * 100 - 50, u(rng) * 100 - 50, 0};
      st.frame = int32_t(u(rng) * kTiles);
    }
    sprites.reserve(starts.size());
    const uint64_t bytes = gxtest::allocatedBytes();
    const auto t0 = Clock::now();
    for (const Start& st : starts) {
      auto s = rt::New<GxSprite>(st.x, st.y);
      s->loadGraphic(rt::Value(sheet), true, kTile, kTile);
      s->velocity->set(st.vx, st.vy);
      s->angularVelocity = 180 / 3.14159265358979;  // one radian a second, as the peers turn
      s->animation->add("run", all, kFrameRate);
      s->animation->play(std::string("run"), false, false, st.frame);
      sprites.push_back(s);
    }
    makeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    makeBytes = gxtest::allocatedBytes() - bytes;
    for (const auto& s : sprites) add(s);
  }
  void update(double elapsed) override {
    ++updates;
    gx::GxState::update(elapsed);
    // The peers wrap their sprites around the window's edges.
    for (const auto& s : sprites) {
      const double cx = s->x + kTile / 2, cy = s->y + kTile / 2;
      if (cx < 0) s->set_x(s->x + kWidth);
      else if (cx >= kWidth) s->set_x(s->x - kWidth);
      if (cy < 0) s->set_y(s->y + kHeight);
      else if (cy >= kHeight) s->set_y(s->y - kHeight);
    }
  }
};
GX_DEFINE_CLASS(SceneState, "bench.SpriteSceneState") {}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The game on one back end, its frames timed in three marks: before the
// game's frame event, when the renderer starts and when it has flushed.
struct Scene {
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  std::shared_ptr<platform::gpu::StageRenderer> renderer;
  rt::Ref<gx::GxGame> game;
  Clock::time_point start, drawn, submitted;

  explicit Scene(bool gl) {
    gxtest::bootEngineForTests();
    app = gl ? platform::Application::createSdl(std::make_shared<platform::ManualClock>())
             : platform::Application::createHeadless();
    platform::WindowAttributes a;
    a.width = kWidth, a.height = kHeight;
    app->createWindow(a);
    stage = platform::Lib::start(app);
    renderer = platform::gpu::installStageRenderer(*app, *stage);
    // The update starts with the frame event, which reaches this listener
    // before the game's own (it came first): the peers' clocks start after
    // their event loops too.
    stage->addEventListener(platform::Event::ENTER_FRAME, rt::fn([this](rt::Args) {
                              start = Clock::now();
                              return rt::Value();
                            }));
    game = rt::New<gx::GxGame>(kWidth, kHeight, rt::classValueOf<SceneState>(), 1.0, int32_t(kUpdateRate),
                               int32_t(kUpdateRate), true, false);
    platform::Lib::get_current()->addChild(game);
    auto r = renderer;
    platform::Stage* s = stage.get();
    app->setRenderHook([this, r, s] {
      drawn = Clock::now();
      r->render(*s, s->get_stageWidth(), s->get_stageHeight());
      submitted = Clock::now();
    });
  }
  ~Scene() {
    app->setRenderHook(nullptr);
    renderer.reset();
    platform::Lib::reset();
    game = nullptr;
    stage = nullptr;
    app = nullptr;
    gxtest::resetEngineForTests();
  }
};

struct Figures {
  double updateDraw = 0, submit = 0, frame = 0, allocations = 0, updatesPerFrame = 0;
  double makeUs = 0, makeBytes = 0;  // per sprite
  size_t draws = 0;
};

Figures run(bool gl, int frames) {
  Scene scene(gl);
  scene.app->runFrames(1);  // the state is created
  gx::GxG::mouse->set_visible(false);
  std::vector<double> updateDraw, submit, whole;
  uint64_t allocations = 0;
  updates = 0;
  int counted = 0;
  for (int f = 0; f < frames + kWarmUp; ++f) {
    // The manual clock's log of wake-up times is the bench's, not the
    // engine's: emptied, it never grows inside a counted frame.
    if (platform::ManualClock* clock = scene.app->manualClock()) clock->clearWakeUps();
    gxtest::AllocationScope scope;
    if (!scene.app->runFrame()) break;
    const auto end = Clock::now();
    if (f < kWarmUp) {
      updates = 0;
      continue;
    }
    ++counted;
    allocations += scope.count();
    updateDraw.push_back(ms(scene.start, scene.drawn));
    submit.push_back(ms(scene.start, scene.submitted));
    whole.push_back(ms(scene.start, end));
  }
  Figures out;
  out.updateDraw = median(updateDraw);
  out.submit = median(submit);
  out.frame = median(whole);
  out.allocations = counted > 0 ? double(allocations) / counted : 0;
  out.updatesPerFrame = counted > 0 ? double(updates) / counted : 0;
  out.makeUs = 1000 * makeMs / sceneSprites;
  out.makeBytes = double(makeBytes) / sceneSprites;
  if (!gl) {
    auto& rec = static_cast<platform::gpu::RecordingBackend&>(scene.renderer->backend());
    for (const auto& r : rec.last.records) out.draws += r.textureCount > 0;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  sceneSprites = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
  const bool gl = !(argc > 3 && std::strcmp(argv[3], "headless") == 0);
  if (gl && !std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_sprite_scene: no X display (run under xvfb-run, or give \"headless\")\n");
    return 2;
  }
  const Figures main = run(gl, frames);
  // The recording back end's figures beside the GL ones: the same update and
  // draw with no GL work anywhere in the process's frame.
  const Figures rec = gl ? run(false, frames) : main;
  std::printf("gx sprites=%d submit_median_ms=%.3f frame_median_ms=%.3f\n", sceneSprites, main.submit, main.frame);
  std::printf("gx-detail sprites=%d backend=%s update_draw_median_ms=%.3f recording_update_draw_median_ms=%.3f "
              "allocs_per_frame=%.2f recording_draw_calls=%zu updates_per_frame=%.2f make_us_per_sprite=%.2f "
              "make_bytes_per_sprite=%.0f\n",
              sceneSprites, gl ? "gl" : "recording", main.updateDraw, rec.updateDraw, main.allocations, rec.draws,
              main.updatesPerFrame, rec.makeUs, rec.makeBytes);
  return 0;
}
