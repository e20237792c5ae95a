#pragma once
// Conversions between dynamic values and C++ field, argument and result types.
// FromValue follows the by-name write rules: to an integer by truncation toward
// zero (NaN or out of range gives -2147483648, a string or null 0, a boolean 0
// or 1), to a boolean by that integer being other than 0, to an object type by
// the instance-of test (a value of another class becomes null).
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/Value.h"

namespace rt {

inline int32_t valueToInt(const Value& v) noexcept {
  switch (v.kind()) {
    case Value::Kind::Int: return v.asInt();
    case Value::Kind::Float: return toInt32Field(v.asFloat());
    case Value::Kind::Bool: return v.asBool() ? 1 : 0;
    default: return 0;
  }
}
inline double valueToFloat(const Value& v) noexcept {
  switch (v.kind()) {
    case Value::Kind::Int: return v.asInt();
    case Value::Kind::Float: return v.asFloat();
    case Value::Kind::Bool: return v.asBool() ? 1.0 : 0.0;
    default: return 0.0;
  }
}

template <class T, class = void>
struct FromValue;
template <class T, class = void>
struct ToValue;

template <>
struct FromValue<Value> {
  static const Value& get(const Value& v) noexcept { return v; }
};
template <>
struct FromValue<int32_t> {
  static int32_t get(const Value& v) noexcept { return valueToInt(v); }
};
// A 32-bit colour (ARGB) travels by name as the int32 of its bit pattern.
template <>
struct FromValue<uint32_t> {
  static uint32_t get(const Value& v) noexcept { return uint32_t(valueToInt(v)); }
};
template <>
struct FromValue<bool> {
  static bool get(const Value& v) noexcept { return valueToInt(v) != 0; }
};
template <>
struct FromValue<double> {
  static double get(const Value& v) noexcept { return valueToFloat(v); }
};
template <>
struct FromValue<std::string> {
  static std::string get(const Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNull()) return {};
    return v.toString();
  }
};
template <>
struct FromValue<std::string_view> {
  // Views the value's own text: valid while the value lives (a call's arguments).
  static std::string_view get(const Value& v) noexcept { return v.asString(); }
};
template <class T>
struct FromValue<Ref<T>> {
  static Ref<T> get(const Value& v) noexcept { return Ref<T>(dynamic_cast<T*>(v.asObject())); }
};
template <class E>
struct FromValue<E, std::enable_if_t<std::is_enum_v<E>>> {
  static E get(const Value& v) noexcept {
    auto* ev = v.as<EnumValue>();
    if (!ev || ev->owner() != &EnumTraits<E>::info()) return E(0);
    return E(ev->index());
  }
};

// A raw, non-owning back pointer (a frame's graphic): the object the value
// holds, or null. The pointer stays valid only while something else owns the
// object.
template <class T>
struct FromValue<T*, std::enable_if_t<std::is_convertible_v<T*, Object*>>> {
  static T* get(const Value& v) noexcept { return dynamic_cast<T*>(v.asObject()); }
};
// An optional value: null stands for "absent".
template <class T>
struct FromValue<std::optional<T>> {
  static std::optional<T> get(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return FromValue<T>::get(v);
  }
};
// A typed list (a pool's storage, a signal's handlers) read by name: each
// element converted; a value that is not an array gives the empty list.
template <class T>
struct FromValue<std::vector<T>> {
  static std::vector<T> get(const Value& v) {
    std::vector<T> out;
    if (auto* a = v.as<Array>()) {
      const int32_t n = a->length();
      out.reserve(size_t(n));
      for (int32_t i = 0; i < n; ++i) out.push_back(FromValue<T>::get(a->get(i)));
    }
    return out;
  }
};

template <>
struct ToValue<Value> {
  static Value get(const Value& v) { return v; }
};
template <>
struct ToValue<int32_t> {
  static Value get(int32_t i) noexcept { return Value(i); }
};
template <>
struct ToValue<uint32_t> {
  static Value get(uint32_t u) noexcept { return Value(int32_t(u)); }
};
template <>
struct ToValue<bool> {
  static Value get(bool b) noexcept { return Value(b); }
};
template <>
struct ToValue<double> {
  static Value get(double d) noexcept { return Value(d); }
};
template <>
struct ToValue<std::string> {
  static Value get(const std::string& s) { return Value(s); }
};
template <>
struct ToValue<std::string_view> {
  static Value get(std::string_view s) { return Value(s); }
};
template <>
struct ToValue<const char*> {
  static Value get(const char* s) { return s ? Value(s) : Value(); }
};
template <class T>
struct ToValue<Ref<T>> {
  static Value get(const Ref<T>& r) noexcept { return r ? Value(detail::objectOf(r.get())) : Value(); }
};
template <class T>
struct ToValue<T*, std::enable_if_t<std::is_convertible_v<T*, Object*>>> {
  static Value get(T* p) noexcept { return Value(static_cast<Object*>(p)); }
};
template <class E>
struct ToValue<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Value get(E e) { return EnumTraits<E>::info().at(int32_t(e)); }
};
template <class T>
struct ToValue<std::optional<T>> {
  static Value get(const std::optional<T>& o) { return o ? ToValue<T>::get(*o) : Value(); }
};
// A typed list given as a value (a call's result) is a new runtime array
// holding a copy of its elements. Stored list fields read by name are live
// views instead (LiveArray.h).
template <class T>
struct ToValue<std::vector<T>> {
  static Value get(const std::vector<T>& v) {
    Ref<Array> a = New<Array>();
    a->items.reserve(v.size());
    for (const T& x : v) a->items.push_back(ToValue<T>::get(x));
    return Value(a);
  }
};

template <class T>
Value toValue(const T& v) {
  return ToValue<std::decay_t<T>>::get(v);
}
template <class T>
decltype(auto) fromValue(const Value& v) {
  return FromValue<std::decay_t<T>>::get(v);
}

}  // namespace rt
