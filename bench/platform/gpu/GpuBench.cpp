// CPU time of a frame of GPU drawing: 10 000 quads in 50 items, each item
// re-recorded every frame as the engine's cameras do (clear, override,
// shader fill, quads), then the tree walked into records: recording only,
// and over GL (Xvfb + Mesa; skipped without a display). Heap allocations
// per steady-state frame are counted.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "testing/AllocCounter.h"
#include "tests/platform/gpu/Fixtures.h"

using namespace platform;
using namespace platform::gpu;

namespace {

// A stage of items that each draw their own quads. The vectors run in parallel: index i in each of
// them belongs to item i, and record() relies on that.
struct Scene {
  rt::Ref<Sprite> root = rt::New<Sprite>();
  std::vector<rt::Ref<gputest::Shape>> items;
  std::vector<rt::Ref<gputest::EngineShader>> shaders;
  std::vector<rt::Ref<BitmapData>> bitmaps;
  std::vector<rt::Ref<FloatVector>> rects, transforms, alphas;

  Scene(int itemCount, int quadsPerItem) {
    bootGeom();
    bootShader();
    bootBitmap();
    bootDisplay();
    for (int i = 0; i < itemCount; ++i) {
      auto item = rt::New<gputest::Shape>();
      root->addChild(item);
      items.push_back(item);
      shaders.push_back(rt::New<gputest::EngineShader>());
      bitmaps.push_back(rt::New<BitmapData>(16, 16, true, -1));
      auto r = rt::New<FloatVector>(), t = rt::New<FloatVector>(), a = rt::New<FloatVector>();
      for (int q = 0; q < quadsPerItem; ++q) {
        // Each quad adds 4 rectangle values, 6 matrix values and 4 alphas, so the three lists must
        // grow together. The rectangle covers the whole 16 x 16 bitmap.
        r->data.insert(r->data.end(), {0, 0, 16, 16});
        // Quads stand 64 to a row, 10 pixels apart, so neighbours overlap. Quad 130 has column 2
        // and row 2, which puts it at (20, 20); even quad 1999 lands at (150, 310), inside the
        // 1280 x 720 frame.
        t->data.insert(t->data.end(), {1, 0, 0, 1, double(q % 64) * 10, double(q / 64) * 10});
        a->data.insert(a->data.end(), {1, 1, 1, 1});
      }
      rects.push_back(r), transforms.push_back(t), alphas.push_back(a);
    }
  }

  // What the cameras do each frame.
  void record() {
    for (size_t i = 0; i < items.size(); ++i) {
      Graphics& g = *items[i]->graphics;
      Shader& s = *shaders[i];
      // Without the clear, each frame would add its commands to those of the frame before, and the
      // work would grow with the iteration count.
      g.clear();
      s.input("bitmap")->input = bitmaps[i];
      s.param("alpha")->value = alphas[i];
      g.overrideBlendMode(BlendMode::NORMAL);
      g.beginShaderFill(shaders[i]);
      g.drawQuads(rects[i], nullptr, transforms[i]);
    }
  }
};

// Shared by the recording and GL runs. The window is used only when swap is true, so the recording
// run may pass null.
void runFrames(benchmark::State& state, StageRenderer& renderer, Scene& scene, bool swap, SDL_Window* window) {
  for (int i = 0; i < 3; ++i) {  // warm up: storage grows, textures upload
    scene.record();
    renderer.render(*scene.root, 1280, 720);
  }
  // Opened after the warm-up frames, so the count holds steady-state frames only.
  gxtest::AllocationScope allocs;
  for (auto _ : state) {
    scene.record();
    renderer.render(*scene.root, 1280, 720);
    if (swap) SDL_GL_SwapWindow(window);
  }
  state.counters["allocs/frame"] = double(allocs.count()) / double(state.iterations());
}

void BM_RecordFrame_10kQuads_50Items(benchmark::State& state) {
  // 50 items of 200 quads are the 10 000 quads in the name.
  Scene scene(50, 200);
  StageRenderer renderer(std::make_unique<RecordingBackend>());
  runFrames(state, renderer, scene, false, nullptr);
}
BENCHMARK(BM_RecordFrame_10kQuads_50Items)->Unit(benchmark::kMillisecond);

// Holds the window and context for the GL runs. Any step that fails leaves gl null, which is what
// the benchmarks test before they draw.
struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  GlWindow() {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) return;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    if (window) gl = SDL_GL_CreateContext(window);
    // With the swap interval at 0 a swap does not wait for the display; otherwise a 60 Hz screen
    // would hold each frame to about 16.7 ms.
    if (gl) SDL_GL_SetSwapInterval(0);
  }
  ~GlWindow() {
    // The context goes before the window it was made for.
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
  }
};

// One window serves both GL benchmarks. A failed attempt is kept as well, so it is not tried
// again.
GlWindow& glWindow() {
  static GlWindow w;
  return w;
}

void BM_GlFrame_10kQuads_50Items(benchmark::State& state) {
  if (!glWindow().gl) return state.SkipWithError("no GL context (run under xvfb-run)");
  Scene scene(50, 200);
  StageRenderer renderer(std::make_unique<GlBackend>());
  runFrames(state, renderer, scene, true, glWindow().window);
  // This is the item count written by hand, not a reading from the backend; change it together
  // with the Scene arguments.
  state.counters["draws/frame"] = 50;
}
BENCHMARK(BM_GlFrame_10kQuads_50Items)->Unit(benchmark::kMillisecond);

void BM_GlFrame_2000Quads_OneDraw(benchmark::State& state) {
  if (!glWindow().gl) return state.SkipWithError("no GL context (run under xvfb-run)");
  Scene scene(1, 2000);
  auto backend = std::make_unique<GlBackend>();
  // Taken before the move, since the renderer owns the backend afterwards. The pointer is good
  // only while the renderer lives.
  GlBackend* gl = backend.get();
  StageRenderer renderer(std::move(backend));
  uint64_t before = gl->drawCalls();
  runFrames(state, renderer, scene, true, glWindow().window);
  // The count starts before runFrames(), so its 3 warm-up frames belong in the divisor: 1 000
  // iterations with one draw each give 1003 / 1003 = 1.
  state.counters["draws/frame"] = double(gl->drawCalls() - before) / double(state.iterations() + 3);
}
BENCHMARK(BM_GlFrame_2000Quads_OneDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
