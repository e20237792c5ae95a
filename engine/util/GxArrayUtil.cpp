#include "engine/util/GxArrayUtil.h"

namespace gx {

using ArrayRef = rt::Ref<rt::Array>;

ArrayRef GxArrayUtil::setLength(const ArrayRef& a, int32_t newLength) {
  if (a) setLength(a->items, newLength);
  return a;
}

ArrayRef GxArrayUtil::flatten2DArray(const ArrayRef& a) {
  ArrayRef out = rt::newArray();
  if (!a) return out;
  for (const rt::Value& v : a->items)
    if (auto* inner = v.as<rt::Array>()) out->items.insert(out->items.end(), inner->items.begin(), inner->items.end());
  return out;
}

ArrayRef GxArrayUtil::swapAndPop(const ArrayRef& a, int32_t index) {
  if (a) swapAndPop(a->items, index);
  return a;
}

ArrayRef GxArrayUtil::fastSplice(const ArrayRef& a, const rt::Value& element) {
  if (a) fastSplice(a->items, element);
  return a;
}

ArrayRef GxArrayUtil::clearArray(const ArrayRef& a, bool recursive) {
  if (!a) return nullptr;
  while (!a->items.empty()) {
    rt::Value removed = std::move(a->items.back());
    a->items.pop_back();
    if (recursive)
      if (auto* inner = removed.as<rt::Array>()) clearArray(ArrayRef(inner), true);
  }
  return a;
}

bool GxArrayUtil::equals(const ArrayRef& a, const ArrayRef& b) {
  return equals(a ? &a->items : nullptr, b ? &b->items : nullptr);
}

rt::Value GxArrayUtil::last(const ArrayRef& a) { return a && !a->items.empty() ? a->items.back() : rt::Value(); }

ArrayRef GxArrayUtil::safePush(ArrayRef a, const rt::Value& element) {
  if (!a) a = rt::newArray();
  a->push(element);
  return a;
}

bool GxArrayUtil::contains(const ArrayRef& a, const rt::Value& element) { return a && contains(a->items, element); }

GX_DEFINE_CLASS(GxArrayUtil, "gx.util.GxArrayUtil") {
  using A = const ArrayRef&;
  auto setLen = static_cast<ArrayRef (*)(A, int32_t)>(&GxArrayUtil::setLength);
  auto splice = static_cast<ArrayRef (*)(A, const rt::Value&)>(&GxArrayUtil::fastSplice);
  c.staticMethod("setLength_Int", setLen)
      .staticMethod("setLength_cacheValue_T", setLen)
      .staticMethod("setLength_gx_group_GxTypedGroup_T", setLen)
      .staticMethod("flatten2DArray_Int", static_cast<ArrayRef (*)(A)>(&GxArrayUtil::flatten2DArray))
      .staticMethod("fastSplice_gx_tweens_GxTween", splice)
      .staticMethod("fastSplice_gx_util_GxTimer", splice)
      .staticMethod("swapAndPop_fastSplice_T", static_cast<ArrayRef (*)(A, int32_t)>(&GxArrayUtil::swapAndPop))
      .staticMethod("clearArray", static_cast<ArrayRef (*)(A, bool)>(&GxArrayUtil::clearArray),
                    {rt::Value(), rt::Value(false)})
      .staticMethod("equals", static_cast<bool (*)(A, A)>(&GxArrayUtil::equals))
      .staticMethod("last", &GxArrayUtil::last)
      .staticMethod("safePush", &GxArrayUtil::safePush)
      .staticMethod("contains", static_cast<bool (*)(A, const rt::Value&)>(&GxArrayUtil::contains));
}

}  // namespace gx
