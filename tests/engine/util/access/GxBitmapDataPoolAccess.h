#pragma once
// Tests walk the bitmap pool's private list through this.
#include "engine/util/GxBitmapDataPool.h"

template <>
struct gxtest::Access<gx::GxBitmapDataPool> {
  static rt::Ref<gx::GxBitmapDataPoolNode>& _head() { return gx::GxBitmapDataPool::_head; }
  static rt::Ref<gx::GxBitmapDataPoolNode>& _tail() { return gx::GxBitmapDataPool::_tail; }
};
