#pragma once
// Tests read a pool's private storage through this.
#include <vector>

#include "engine/util/GxPool.h"

template <class T>
struct gxtest::Access<gx::GxPool<T>> {
  static std::vector<rt::Ref<T>>& _pool(gx::GxPool<T>& p) { return p._pool; }
};
