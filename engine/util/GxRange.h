#pragma once
// A start and an end with an active flag for the owner (the range itself
// never reads it). GxRange<rt::Value> is the dynamic form by name,
// "gx.util.GxRange"; GxRange<int32_t> (text format ranges) is
// "gx.util.GxRange_Int". Ranges compare start and end with the runtime's
// value equality, so an int 2 equals a float 2.0 across the two forms.
#include <optional>

#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace gx {

template <class T>
struct GxRangeName;
template <>
struct GxRangeName<rt::Value> {
  static constexpr const char* value = "gx.util.GxRange";
};
template <>
struct GxRangeName<int32_t> {
  static constexpr const char* value = "gx.util.GxRange_Int";
};

template <class T>
class GxRange : public rt::Object {
  GX_CLASS(GxRange, rt::Object)
 public:
  T start{};
  T end{};
  bool active = false;

  // end absent: end = start.
  void construct(T s = T(), std::optional<T> e = std::nullopt) {
    set(std::move(s), std::move(e));
    active = true;
  }
  // As the constructor, leaving active as it is.
  rt::Ref<GxRange> set(T s, std::optional<T> e = std::nullopt) {
    end = e ? std::move(*e) : s;
    start = std::move(s);
    return rt::Ref<GxRange>(this);
  }
  // Start and end equal by value; active is not compared; null is false.
  template <class U>
  bool equals(const GxRange<U>* other) const {
    return other && rt::toValue(start) == rt::toValue(other->start) && rt::toValue(end) == rt::toValue(other->end);
  }
  template <class U>
  bool equals(const rt::Ref<GxRange<U>>& other) const {
    return equals(other.get());
  }
  // "(start: 1 | end: 2)".
  std::string toString() const override {
    return GxStringUtil::getDebugString(
        {LabelValuePair::weak("start", rt::toValue(start)), LabelValuePair::weak("end", rt::toValue(end))});
  }
};

template <class T>
const rt::ClassInfo& GxRange<T>::staticClass() {
  static const rt::ClassInfo* info = rt::ClassBuilder<GxRange<T>>::build(GxRangeName<T>::value);
  return *info;
}

template <class T>
void GxRange<T>::describe(rt::ClassBuilder<GxRange<T>>& c) {
  c.field("start", &GxRange::start)
      .field("end", &GxRange::end)
      .field("active", &GxRange::active)
      .method("set", &GxRange::set)
      // By name the other range may be of either form: its start and end are read by name.
      .methodFn("equals",
                [](GxRange& r, rt::Args a) {
                  const rt::Value& other = rt::arg(a, 0);
                  if (!other.isObject()) return rt::Value(false);
                  return rt::Value(rt::toValue(r.start) == rt::field(other, "start") &&
                                   rt::toValue(r.end) == rt::field(other, "end"));
                })
      .method("toString", &GxRange::toString)
      .template constructor<T, std::optional<T>>();
}

}  // namespace gx
