#pragma once
// The frame loop shared by the camera benchmarks: one game-loop draw of a
// camera (the front end's lock, the caller's queueing, render and unlock,
// then the canvas recorded on the platform layer's recording back end), and
// the steady-state measurement with its counters: quads items, platform draw
// calls, heap allocations and net pool takes per frame.
#include <benchmark/benchmark.h>

#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawBaseItem.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/Renderer.h"
#include "testing/AllocCounter.h"

namespace gxbench {

struct CameraFrame {
  platform::gpu::RecordingBackend backend;
  platform::gpu::Renderer renderer{backend};

  template <class Queue>
  void run(gx::GxCamera& camera, Queue&& queue) {
    gx::GxDrawBaseItem::drawCalls = 0;
    gx::GxG::cameras->lock();
    queue();
    gx::GxG::cameras->render();
    gx::GxG::cameras->unlock();
    renderer.beginFrame(camera.width, camera.height);
    renderer.pushObject({});
    renderer.drawList(camera.canvasGraphics()->drawList());
    renderer.popObject();
    renderer.endFrame();
  }

  // Two warm-up frames (items, arrays, textures and draw lists grow once),
  // then the timed frames.
  template <class Queue>
  void measure(benchmark::State& state, gx::GxCamera& camera, Queue&& queue) {
    run(camera, queue);
    run(camera, queue);
    uint64_t allocations = 0;
    int64_t poolTakes = 0;
    for (auto _ : state) {
      const int32_t before = poolsAvailable();
      gxtest::AllocationScope scope;
      run(camera, queue);
      allocations += scope.count();
      poolTakes += before - poolsAvailable();
    }
    size_t items = 0;
    for (gx::GxDrawBaseItem* i = camera._headOfDrawStack; i; i = i->next) ++items;
    size_t draws = 0;
    for (const auto& r : backend.last.records) draws += r.textureCount > 0;
    const double n = double(state.iterations());
    state.counters["quadsItems"] = double(items);
    state.counters["platformDrawCalls"] = double(draws);
    state.counters["allocsPerFrame"] = double(allocations) / n;
    state.counters["poolTakesPerFrame"] = double(poolTakes) / n;
  }

  static int32_t poolsAvailable() { return gx::GxPoint::_pool->get_length() + gx::GxRect::_pool->get_length(); }
};

}  // namespace gxbench
