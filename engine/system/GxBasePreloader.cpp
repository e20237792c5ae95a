/*
 * Runs a loading screen frame by frame until it is both loaded and has been shown long enough.
 * Construction records the start time and marks loading as done, arrival on the stage builds the
 * screen and starts the frame listener, and each frame draws a progress value limited by the
 * elapsed time. The last frame sends "unload" and then tears the screen down.
 */
#include "engine/system/GxBasePreloader.h"

#include <chrono>
#include <random>

#include "engine/core/GxAssets.h"
#include "platform/display/Stage.h"

namespace gx {

using platform::Event;

GxBasePreloader::Sources& GxBasePreloader::sources() {
  // Created on first use, so it is ready however early a screen or a test asks for it.
  static Sources s;
  return s;
}

void GxBasePreloader::setSources(Sources s) { sources() = std::move(s); }

double GxBasePreloader::nowMs() {
  if (const auto& f = sources().nowMs) return f();
  using namespace std::chrono;
  return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

double GxBasePreloader::random() {
  if (const auto& f = sources().random) return f();
  // Seeded once and kept, so successive calls continue one sequence.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void GxBasePreloader::construct(double minDisplayTime0) {
  _loaded = _destroyed = false;
  _percent = 0;
  minDisplayTime = 0;
  DefaultPreloader::construct();
  minDisplayTime = minDisplayTime0;
  _startTime = nowMs();
  onLoaded();
}

void GxBasePreloader::onInit() {
  if (platform::Stage* stage = get_stage()) {
    stage->scaleMode = platform::StageScaleMode::NO_SCALE;
    stage->align = platform::StageAlign::TOP_LEFT;
  }
  create();
  addEventListener(Event::ENTER_FRAME, own(&GxBasePreloader::onEnterFrame));
}

// Only records the state and sends nothing. The "unload" of the base class is held back until
// onEnterFrame finds the minimum time over.
void GxBasePreloader::onLoaded() {
  _loaded = true;
  _percent = 1;
}

void GxBasePreloader::onEnterFrame(const rt::Value&) {
  const double time = nowMs() - _startTime;
  const double min = minDisplayTime * 1000;
  double percent = _percent;
  // With a minimum of 2 seconds, 500 ms after the start gives 500 / 2000 = 0.25. Once the time is
  // up the quotient passes 1 and _percent, which is 1 after loading, is used.
  if (min > 0 && _percent > time / min) percent = time / min;
  if (!_destroyed) update(percent);
  // The test for min <= 0 comes first and keeps the division from running with a zero minimum.
  if (_loaded && (min <= 0 || time / min >= 1)) {
    // Removed before "unload" goes out, so that no later frame can complete the screen a second
    // time.
    removeEventListener(Event::ENTER_FRAME, own(&GxBasePreloader::onEnterFrame));
    // The host takes the screen off and may start the game inside this.
    DefaultPreloader::onLoaded();
    destroy();
    _destroyed = true;
  }
}

rt::Ref<platform::Bitmap> GxBasePreloader::createBitmap(const rt::Value& imageClass,
                                                        const rt::Ref<rt::Function>& callback) {
  auto bitmap = rt::New<platform::Bitmap>(GxAssets::getBitmapFromClass(imageClass), "auto", false);
  // The callback runs before the bitmap is returned, so it can size and place it before the caller
  // adds it to a parent.
  rt::call(callback, {rt::Value(bitmap)});
  return bitmap;
}

rt::Ref<platform::BitmapData> GxBasePreloader::loadBitmapData(const rt::Value& imageClass,
                                                              const rt::Ref<rt::Function>& callback) {
  rt::Ref<platform::BitmapData> data = GxAssets::getBitmapFromClass(imageClass);
  rt::call(callback, {rt::Value(data)});
  return data;
}

GX_DEFINE_CLASS(GxBasePreloader, "gx.system.GxBasePreloader") {
  using T = GxBasePreloader;
  c.field("minDisplayTime", &T::minDisplayTime)
      .field("_percent", &T::_percent)
      .field("_width", &T::_width)
      .field("_height", &T::_height)
      .field("_loaded", &T::_loaded)
      .field("_destroyed", &T::_destroyed)
      .field("_startTime", &T::_startTime)
      .method("create", &T::create)
      .method("destroy", &T::destroy)
      .method("update", &T::update)
      .method("onEnterFrame", &T::onEnterFrame)
      .method("createBitmap", &T::createBitmap)
      .method("loadBitmapData", &T::loadBitmapData)
      .constructor<double>({0});
}

}  // namespace gx
