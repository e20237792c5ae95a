#pragma once
// Dynamic values: what by-name access, signals, JSON data and the save format
// pass around. Kinds: null, bool, int32, double, string, object. A double that is
// integral and lies in -1 <= x < 256 is held as an int32 (the save format shows
// it); every other double stays a double.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/Object.h"

namespace rt {

template <class T>
class InteriorRef;

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Object };

  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}
  Value(bool b) noexcept : v_(b) {}
  Value(int32_t i) noexcept : v_(i) {}
  Value(double d) noexcept { setNumber(d); }
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) noexcept : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Object* o) noexcept {
    if (o) v_ = Ref<Object>(o);
  }
  template <class T, class = std::enable_if_t<std::is_convertible_v<T*, Object*>>>
  Value(const Ref<T>& r) noexcept {
    if (r) v_ = Ref<Object>(r.get());
  }
  // What a helper slot names (runtime/Interior.h).
  template <class T>
  Value(const InteriorRef<T>& r) noexcept : Value(r.ref()) {}
  // Other integer types must choose explicitly (int32 or double).
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, int32_t>>>
  Value(T) = delete;

  // A double kept as a double even when it is integral and small: only for
  // readers of typed data (the save format's "d" tag) that must not normalise.
  static Value rawFloat(double d) noexcept {
    Value v;
    v.v_ = d;
    return v;
  }

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  bool isNull() const noexcept { return kind() == Kind::Null; }
  bool isBool() const noexcept { return kind() == Kind::Bool; }
  bool isInt() const noexcept { return kind() == Kind::Int; }
  bool isFloat() const noexcept { return kind() == Kind::Float; }
  bool isNumber() const noexcept { return isInt() || isFloat(); }
  bool isString() const noexcept { return kind() == Kind::String; }
  bool isObject() const noexcept { return kind() == Kind::Object; }
  bool isFunction() const noexcept;
  ObjectKind objectKind() const noexcept;  // Instance when not an object

  bool asBool() const noexcept { return isBool() && std::get<bool>(v_); }
  int32_t asInt() const noexcept { return isInt() ? std::get<int32_t>(v_) : 0; }
  double asFloat() const noexcept { return isFloat() ? std::get<double>(v_) : 0.0; }
  // Any number as a double (int widened); 0 for other kinds.
  double asNumber() const noexcept {
    if (isInt()) return std::get<int32_t>(v_);
    if (isFloat()) return std::get<double>(v_);
    return 0.0;
  }
  const std::string& asString() const noexcept;  // empty text for non-strings
  Object* asObject() const noexcept { return isObject() ? std::get<Ref<Object>>(v_).get() : nullptr; }
  Ref<Object> asRef() const noexcept { return isObject() ? std::get<Ref<Object>>(v_) : Ref<Object>(); }
  template <class T>
  T* as() const noexcept {
    return dynamic_cast<T*>(asObject());
  }

  // Text form: "null", "true", decimal integers, "%.15g" floats, the string
  // itself, or the object's toString().
  std::string toString() const;

  // Runtime equality: int 2 equals float 2.0, strings by content, function
  // values by their own rule (bound methods), other objects by identity, two
  // nulls equal.
  friend bool operator==(const Value& a, const Value& b) noexcept;

 private:
  void setNumber(double d) noexcept;
  std::variant<std::monostate, bool, int32_t, double, std::string, Ref<Object>> v_;
};

using Args = std::span<const Value>;

// The argument at index i, or null when the caller passed fewer.
inline const Value& arg(Args args, size_t i) noexcept {
  static const Value kNull;
  return i < args.size() ? args[i] : kNull;
}

}  // namespace rt
