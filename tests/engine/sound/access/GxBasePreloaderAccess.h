#pragma once
// What the tests read inside a loading screen's life cycle: progress, buffer
// size, completion, start time, and the bitmap helpers of its subclasses.
#include "engine/system/GxBasePreloader.h"

template <>
struct gxtest::Access<gx::GxBasePreloader> {
  static auto& _percent(gx::GxBasePreloader& o) { return o._percent; }
  static auto& _width(gx::GxBasePreloader& o) { return o._width; }
  static auto& _height(gx::GxBasePreloader& o) { return o._height; }
  static auto& _loaded(gx::GxBasePreloader& o) { return o._loaded; }
  static auto& _destroyed(gx::GxBasePreloader& o) { return o._destroyed; }
  static auto& _startTime(gx::GxBasePreloader& o) { return o._startTime; }
  static auto createBitmap(gx::GxBasePreloader& o, const rt::Value& imageClass, const rt::Ref<rt::Function>& callback) {
    return o.createBitmap(imageClass, callback);
  }
  static auto loadBitmapData(gx::GxBasePreloader& o, const rt::Value& imageClass,
                             const rt::Ref<rt::Function>& callback) {
    return o.loadBitmapData(imageClass, callback);
  }
};

namespace gxtest {
using BasePreloaderAccess = Access<gx::GxBasePreloader>;
}  // namespace gxtest
