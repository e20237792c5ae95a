/*
 * Implements the parts of the dynamic value that need number formatting, function objects or a
 * shared empty text. Doubles pass through setNumber on construction, so one number may be held as
 * an integer or a double, and equality therefore compares across the two kinds.
 */
#include "runtime/Value.h"

#include <cmath>

#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace rt {

void Value::setNumber(double d) noexcept {
  // Integral values in -1 <= d < 256 are held as integers (-0.0 becomes 0).
  if (d >= -1.0 && d < 256.0 && d == std::floor(d)) v_ = int32_t(d);
  else v_ = d;
}

bool Value::isFunction() const noexcept { return objectKind() == ObjectKind::Function && isObject(); }

ObjectKind Value::objectKind() const noexcept {
  Object* o = asObject();
  return o ? o->kind() : ObjectKind::Instance;
}

const std::string& Value::asString() const noexcept {
  // Static because a reference is returned, which must outlive the call.
  static const std::string kEmpty;
  return isString() ? std::get<std::string>(v_) : kEmpty;
}

std::string Value::toString() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return asBool() ? "true" : "false";
    case Kind::Int: return intToString(asInt());
    case Kind::Float: return numberToString(asFloat());
    case Kind::String: return asString();
    case Kind::Object: return asObject()->toString();
  }
  return {};
}

bool operator==(const Value& a, const Value& b) noexcept {
  if (a.isNumber() && b.isNumber()) {
    if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
    // Widening is exact, as a double holds each int32; NaN stays unequal even to itself.
    return a.asNumber() == b.asNumber();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::Bool: return a.asBool() == b.asBool();
    case Value::Kind::String: return a.asString() == b.asString();
    case Value::Kind::Object: {
      Object* x = a.asObject();
      Object* y = b.asObject();
      if (x == y) return true;
      // Two distinct function objects may still be equal by their own rule.
      auto* fx = dynamic_cast<Function*>(x);
      auto* fy = dynamic_cast<Function*>(y);
      return fx && fy && fx->equals(*fy);
    }
    default: return false;
  }
}

}  // namespace rt
