#pragma once
// The "structured value" test shared by the property tween and the manager's
// field paths: strings, instances, records, arrays and classes can hold named
// fields; numbers, bools, functions, enumeration values and null cannot.
#include "runtime/Value.h"

namespace gx {

inline bool isStructuredValue(const rt::Value& v) {
  if (v.isString()) return true;
  rt::Object* o = v.asObject();
  if (!o) return false;
  const rt::ObjectKind k = o->kind();
  return k != rt::ObjectKind::Function && k != rt::ObjectKind::EnumValue;
}

}  // namespace gx
