#pragma once
// Comparison functions for sorting members (with rt::stableSort): negative
// places the first value before the second.
#include <cmath>

#include "runtime/ClassBuilder.h"

namespace gx {

class GxSort : public rt::Object {
  GX_CLASS(GxSort, rt::Object)
 public:
  static constexpr int32_t ASCENDING = -1;
  static constexpr int32_t DESCENDING = 1;

  // order when v1 < v2, -order when v1 > v2, else 0 (NaN on either side: 0).
  static int32_t byValues(int32_t order, double v1, double v2) {
    if (v1 < v2) return order;
    if (v1 > v2) return -order;
    return 0;
  }

  // By the objects' y, for any type with a numeric y. Groups pass empty
  // slots as null: null sorts after every object in either order, and two
  // nulls are equal.
  template <class T>
  static int32_t byY(int32_t order, const T* a, const T* b) {
    if (!a || !b) return a ? -1 : (b ? 1 : 0);
    return byValues(order, a->y, b->y);
  }
  template <class T>
  static int32_t byY(int32_t order, const rt::Ref<T>& a, const rt::Ref<T>& b) {
    return byY(order, a.get(), b.get());
  }
  // By name: y read through the objects' accessors.
  static int32_t byYValue(int32_t order, const rt::Value& a, const rt::Value& b);
};

}  // namespace gx
