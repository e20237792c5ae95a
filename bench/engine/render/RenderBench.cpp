// One frame of a camera: 2 000 sprites of one atlas (mixed frames, positions
// and angles) drawn, then the front end's lock, render and unlock and the
// canvas recorded on the platform layer's recording back end. Counters:
// items, platform draw calls, heap allocations and net pool takes per
// steady-state frame. A second case queues the same quads through
// drawPixels directly, without the sprites.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/BaseScaleMode.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/graphics/frames/GxImageFrame.h"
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
constexpr double kPi = 3.141592653589793;

struct SpriteState {
  gx::GxFrame* frame;
  double x, y, angle;
};

struct Scene {
  rt::Ref<gx::GxGraphic> atlas;
  std::vector<rt::Ref<gx::GxFrame>> frames;
  std::vector<SpriteState> sprites;
  std::vector<rt::Ref<gx::GxSprite>> spriteObjects;
  rt::Ref<gx::GxCamera> camera;
  rt::Ref<gx::GxMatrix> matrix = nullptr;
  bool useSprites = false;
  platform::gpu::RecordingBackend backend;
  platform::gpu::Renderer renderer{backend};

  Scene() {
    platform::bootShader();
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    gx::bootGraphics();
    gx::bootRender();
    gx::GxG::scaleMode->scale->set(1, 1);
    matrix = rt::New<gx::GxMatrix>();
    atlas = rt::New<gx::GxGraphic>(std::string("atlas"), rt::New<platform::BitmapData>(256, 256, true, -1));
    for (int i = 0; i < 16; ++i) {
      auto f = rt::New<gx::GxFrame>(atlas.get());
      f->set_frame(gx::GxRect::get((i % 4) * 64, (i / 4) * 64, 48 + i, 40 + i));
      f->sourceSize = gx::GxPoint::get(48 + i, 40 + i);
      f->offset = gx::GxPoint::get();
      frames.push_back(f);
    }
    for (int i = 0; i < kSprites; ++i)
      sprites.push_back({frames[size_t(i * 7 % 16)].get(), double(i % 50) * 25.0, double(i / 50) * 18.0, i * 13.0});
    camera = rt::New<gx::GxCamera>(0, 0, 1280, 720, 1.0);
    gx::GxG::cameras->reset(camera);
    for (int i = 0; i < kSprites; ++i) {
      auto s = rt::New<gx::GxSprite>(double(i % 50) * 25.0, double(i / 50) * 18.0);
      s->loadGraphic(rt::Value(atlas), true, 64, 64);
      s->set_frame(s->frames->frames[size_t(i * 7 % 16)]);
      s->set_angle(i * 13.0);
      spriteObjects.push_back(s);
    }
  }

  ~Scene() {
    for (const auto& s : spriteObjects) s->destroy();
    gx::GxG::cameras->reset();
    camera = nullptr;
    gx::resetRender();
  }

  // A sprite's draw: frame matrix, about the origin, rotated, placed.
  void drawSprites() {
    gx::GxMatrix& m = *matrix;
    for (const SpriteState& s : sprites) {
      s.frame->prepareMatrix(&m);
      const double ox = s.frame->frame->width * 0.5, oy = s.frame->frame->height * 0.5;
      m.translate(-ox, -oy);
      m.rotate(s.angle * kPi / 180);
      m.translate(s.x + ox - camera->scroll->x, s.y + oy - camera->scroll->y);
      camera->drawPixels(rt::Ref<gx::GxFrame>(s.frame), nullptr, m);
    }
  }

  void frame() {
    gx::GxDrawBaseItem::drawCalls = 0;
    gx::GxG::cameras->lock();
    if (useSprites) {
      for (const auto& s : spriteObjects) s->draw();
    } else {
      drawSprites();
    }
    gx::GxG::cameras->render();
    gx::GxG::cameras->unlock();
    renderer.beginFrame(1280, 720);
    renderer.pushObject({});
    renderer.drawList(camera->canvasGraphics()->drawList());
    renderer.popObject();
    renderer.endFrame();
  }
};

int32_t poolsAvailable() { return gx::GxPoint::_pool->get_length() + gx::GxRect::_pool->get_length(); }

void BM_CameraFrame2000Sprites(benchmark::State& state) {
  Scene scene;
  scene.useSprites = state.range(0) != 0;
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
  for (gx::GxDrawBaseItem* i = scene.camera->_headOfDrawStack; i; i = i->next) ++items;
  size_t draws = 0;
  for (const auto& r : scene.backend.last.records) draws += r.textureCount > 0;
  const double n = double(state.iterations());
  state.counters["quadsItems"] = double(items);
  state.counters["platformDrawCalls"] = double(draws);
  state.counters["allocsPerFrame"] = double(allocations) / n;
  state.counters["poolTakesPerFrame"] = double(poolTakes) / n;
}
// Argument 1: GxSprite draws; 0: the same quads through drawPixels.
BENCHMARK(BM_CameraFrame2000Sprites)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The queueing alone (sprites' draws into one batch), without the kit.
void BM_QueueOnly2000Sprites(benchmark::State& state) {
  Scene scene;
  scene.frame();
  for (auto _ : state) {
    scene.camera->clearDrawStack();
    scene.drawSprites();
  }
}
BENCHMARK(BM_QueueOnly2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
