#pragma once
// Tests read a callback point's private callbacks through this.
#include "engine/math/GxPoint.h"

template <>
struct gxtest::Access<gx::GxCallbackPoint> {
  static rt::Ref<rt::Function>& _setXCallback(gx::GxCallbackPoint& p) { return p._setXCallback; }
  static rt::Ref<rt::Function>& _setYCallback(gx::GxCallbackPoint& p) { return p._setYCallback; }
  static rt::Ref<rt::Function>& _setXYCallback(gx::GxCallbackPoint& p) { return p._setXYCallback; }
};
