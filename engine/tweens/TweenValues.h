#pragma once
// Value tests shared by the tween kinds. The "structured value" test serves
// the property tween and the manager's field paths: strings, instances,
// records, arrays and classes can hold named fields; numbers, bools,
// functions, enumeration values and null cannot.
#include <string_view>

#include "runtime/Value.h"

namespace gx {

inline bool isStructuredValue(const rt::Value& v) {
  if (v.isString()) return true;
  rt::Object* o = v.asObject();
  if (!o) return false;
  const rt::ObjectKind k = o->kind();
  return k != rt::ObjectKind::Function && k != rt::ObjectKind::EnumValue;
}

// isTweenOf of a tween that writes one named field of one target: the same
// object, and no field asked for or that name. A tween without a target is
// a tween of null.
inline bool isTweenOfField(const rt::Object* target, const rt::Value& object, const rt::Value& field,
                           std::string_view name) {
  // A tween without a sprite is a tween of null (the object is its sprite).
  if (object.asObject() != target) return false;
  return field.isNull() || (field.isString() && field.asString() == name);
}

}  // namespace gx
