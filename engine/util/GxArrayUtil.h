#pragma once
// Shortening, clearing, flattening and comparing arrays, and removing an
// element without keeping the order. Each operation comes as a template over
// std::vector (the engine's typed lists) and as a form over the runtime's
// shared array (by name).
//
// Indexes out of range and absent arrays leave the array as it is instead of
// reading or writing past its end.
#include <algorithm>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace gx {

class GxArrayUtil : public rt::Object {
  GX_CLASS(GxArrayUtil, rt::Object)
 public:

  // Removes elements from the end down to newLength; never lengthens, and a
  // negative length changes nothing.
  template <class T>
  static std::vector<T>& setLength(std::vector<T>& a, int32_t newLength) {
    if (newLength >= 0 && size_t(newLength) < a.size()) a.resize(size_t(newLength));
    return a;
  }

  // Every element of the first inner array, then of the second, ...
  template <class T>
  static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& a) {
    std::vector<T> out;
    for (const auto& inner : a) out.insert(out.end(), inner.begin(), inner.end());
    return out;
  }

  // Moves the last element to the index, then drops the last element.
  template <class T>
  static std::vector<T>& swapAndPop(std::vector<T>& a, int32_t index) {
    if (index < 0 || size_t(index) >= a.size()) return a;
    if (size_t(index) != a.size() - 1) a[size_t(index)] = std::move(a.back());
    a.pop_back();
    return a;
  }

  // Removes the first occurrence of the element by swapAndPop.
  template <class T, class U>
  static std::vector<T>& fastSplice(std::vector<T>& a, const U& element) {
    auto it = std::find(a.begin(), a.end(), element);
    if (it != a.end()) swapAndPop(a, int32_t(it - a.begin()));
    return a;
  }

  // Empties the array (from the end); null gives null.
  template <class T>
  static std::vector<T>* clearArray(std::vector<T>* a) {
    if (!a) return nullptr;
    while (!a->empty()) a->pop_back();
    return a;
  }

  // Element by element with ==: for dynamic values that is the runtime's
  // equality (int 1 equals float 1.0), for references identity.
  template <class T>
  static bool equals(const std::vector<T>* a, const std::vector<T>* b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
  }

  template <class T, class U>
  static bool contains(const std::vector<T>& a, const U& element) {
    return std::find(a.begin(), a.end(), element) != a.end();
  }

  // The runtime forms.
  static rt::Ref<rt::Array> setLength(const rt::Ref<rt::Array>& a, int32_t newLength);
  static rt::Ref<rt::Array> flatten2DArray(const rt::Ref<rt::Array>& a);
  static rt::Ref<rt::Array> swapAndPop(const rt::Ref<rt::Array>& a, int32_t index);
  static rt::Ref<rt::Array> fastSplice(const rt::Ref<rt::Array>& a, const rt::Value& element);
  // With recursive, every removed element that is itself an array is
  // cleared the same way before the next one is removed.
  static rt::Ref<rt::Array> clearArray(const rt::Ref<rt::Array>& a, bool recursive = false);
  static bool equals(const rt::Ref<rt::Array>& a, const rt::Ref<rt::Array>& b);
  static rt::Value last(const rt::Ref<rt::Array>& a);
  // A new array when given null; appends the element.
  static rt::Ref<rt::Array> safePush(rt::Ref<rt::Array> a, const rt::Value& element);
  static bool contains(const rt::Ref<rt::Array>& a, const rt::Value& element);
};

}  // namespace gx
