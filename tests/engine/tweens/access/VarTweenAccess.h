#pragma once
// What the tests read inside a property tween: the object it writes.
#include "engine/tweens/VarTween.h"

template <>
struct gxtest::Access<gx::VarTween> {
  static auto& _object(gx::VarTween& o) { return o._object; }
};

namespace gxtest {
using VarTweenAccess = Access<gx::VarTween>;
}  // namespace gxtest
