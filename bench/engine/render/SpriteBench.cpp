// One frame of 2 000 sprites of one atlas (mixed frames, positions and
// angles) on one camera: the front end's lock, every sprite's draw, render
// and unlock, and the canvas recorded on the platform layer's recording back
// end. Counters: quads items, platform draw calls, heap allocations and net
// pool takes per steady-state frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/BaseScaleMode.h"
#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/Boot.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxSprite.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/Renderer.h"
#include "platform/shader/Boot.h"
#include "testing/AllocCounter.h"

namespace {

constexpr int kSprites = 2000;

// Owns everything one measured frame touches. The constructor builds atlas, frames, camera and
// sprites on global engine state, frame() runs a whole frame on them, and the destructor puts the
// global state back, so a benchmark function that is entered again starts from a fresh scene.
struct Scene {
  rt::Ref<gx::GxGraphic> atlas;
  rt::Ref<gx::GxFramesCollection> frames;
  std::vector<rt::Ref<gx::GxSprite>> sprites;
  rt::Ref<gx::GxCamera> camera;
  platform::gpu::RecordingBackend backend;
  // Holds on to backend, so it must stay declared after it: members are built in order and
  // destroyed in reverse.
  platform::gpu::Renderer renderer{backend};

  Scene() {
    platform::bootShader();
    gx::bootBase();
    gx::bootCore();
    gx::bootGraphics();
    gx::bootRender();
    gx::GxG::renderTile = true;
    gx::GxG::scaleMode->scale->set(1, 1);
    atlas = gx::GxG::bitmap->add(rt::Value(rt::New<platform::BitmapData>(256, 256, true, -1)), false,
                                 std::string("atlas"));
    frames = rt::New<gx::GxFramesCollection>(atlas.get());
    // Sixteen frames on a 4 x 4 grid of 64-pixel cells, each a different size: frame 5 is 53 x 45
    // at (64, 64). The largest, 63 x 55, still fits its cell, so no two overlap.
    for (int i = 0; i < 16; ++i)
      frames->addAtlasFrame(gx::GxRect::get((i % 4) * 64, (i / 4) * 64, 48 + i, 40 + i), gx::GxPoint::get(48 + i, 40 + i),
                            gx::GxPoint::get(), std::string("f") + std::to_string(i));
    camera = rt::New<gx::GxCamera>(0, 0, 1280, 720, 1.0);
    gx::GxG::cameras->reset(camera);
    // Fifty columns and forty rows: the last sprite, 1999, stands at (1225, 702), so every
    // position lies inside the 1280 x 720 camera.
    for (int i = 0; i < kSprites; ++i) {
      auto s = rt::New<gx::GxSprite>(double(i % 50) * 25.0, double(i / 50) * 18.0);
      s->set_frames(frames);
      // 7 and 16 share no factor, so any 16 sprites in a row show all 16 frames (0, 7, 14, 5, ...)
      // and neighbours differ in frame.
      s->animation->set_frameIndex(i * 7 % 16);
      s->set_angle(i * 13.0);
      sprites.push_back(s);
    }
  }

  ~Scene() {
    for (const auto& s : sprites) s->destroy();
    gx::GxG::cameras->reset();
    camera = nullptr;
    gx::resetRender();
  }

  void drawSprites() {
    for (const auto& s : sprites) s->draw();
  }

  void frame() {
    gx::GxDrawBaseItem::drawCalls = 0;
    gx::GxG::cameras->lock();
    drawSprites();
    gx::GxG::cameras->render();
    gx::GxG::cameras->unlock();
    renderer.beginFrame(1280, 720);
    renderer.pushObject({});
    renderer.drawList(camera->canvasGraphics()->drawList());
    renderer.popObject();
    renderer.endFrame();
  }
};

// Free objects in both pools together. A drop across a frame is what it took and did not give
// back; an object taken and returned within the frame cancels out.
int32_t poolsAvailable() { return gx::GxPoint::_pool->get_length() + gx::GxRect::_pool->get_length(); }

void BM_SpritesFrame2000(benchmark::State& state) {
  Scene scene;
  scene.frame();  // warm-up: items, arrays, textures and draw lists grow once
  scene.frame();
  uint64_t allocations = 0;
  int64_t poolTakes = 0;
  for (auto _ : state) {
    const int32_t before = poolsAvailable();
    gxtest::AllocationScope scope;
    scene.frame();
    allocations += scope.count();
    poolTakes += before - poolsAvailable();
  }
  size_t items = 0;
  // Walks the items still linked after the last frame, so this must come before anything clears
  // the camera's stack.
  for (gx::GxDrawBaseItem* i = scene.camera->_headOfDrawStack; i; i = i->next) ++items;
  size_t draws = 0;
  // Adds 1 for a record with a texture and 0 for one without, leaving untextured records out of
  // the count.
  for (const auto& r : scene.backend.last.records) draws += r.textureCount > 0;
  const double n = double(state.iterations());
  state.counters["quadsItems"] = double(items);
  state.counters["platformDrawCalls"] = double(draws);
  state.counters["allocsPerFrame"] = double(allocations) / n;
  state.counters["poolTakesPerFrame"] = double(poolTakes) / n;
}
BENCHMARK(BM_SpritesFrame2000)->Unit(benchmark::kMicrosecond);

// The sprites' draws alone (matrices and queueing into one batch).
void BM_SpritesDrawOnly2000(benchmark::State& state) {
  Scene scene;
  scene.frame();
  for (auto _ : state) {
    // Without this the quads of every iteration would pile up, as no lock or render runs in this
    // loop.
    scene.camera->clearDrawStack();
    scene.drawSprites();
  }
}
BENCHMARK(BM_SpritesDrawOnly2000)->Unit(benchmark::kMicrosecond);

// One sprite's update (motion and animation) and the on-screen test.
void BM_SpriteUpdate(benchmark::State& state) {
  Scene scene;
  auto& s = *scene.sprites.front();
  s.velocity->set(10, 5);
  s.angularVelocity = 30;
  // One scope spans the whole loop, so the counter is a total for the run, not a figure per
  // update.
  gxtest::AllocationScope scope;
  for (auto _ : state) {
    s.update(1.0 / 120);
    benchmark::DoNotOptimize(s.isOnScreen(scene.camera));
  }
  state.counters["allocs"] = double(scope.count());
}
BENCHMARK(BM_SpriteUpdate);

}  // namespace

BENCHMARK_MAIN();
