/*
 * By-name forms of the array helpers, working on the runtime's shared array. The editing ones hand
 * the elements to the std::vector templates in the header through editItems, so the index and
 * length rules live in one place. They change the given array and return that same reference,
 * which allows chaining, while flatten2DArray builds a new array.
 */
#include "engine/util/GxArrayUtil.h"

namespace gx {

using ArrayRef = rt::Ref<rt::Array>;

namespace {
// Runs `edit` over the array's elements: its own storage, or for a live view
// a copy that is written back through the view.
template <class Edit>
void editItems(rt::Array& a, Edit edit) {
  // An ordinary array is edited in its own storage, without a copy.
  if (!a.live()) {
    edit(a.items);
    return;
  }
  // A live view is rewritten whole: even when one element is dropped, all are erased and the
  // remaining ones pushed back in order.
  std::vector<rt::Value> items = a.values();
  edit(items);
  a.erase(0, a.length());
  for (rt::Value& v : items) a.push(std::move(v));
}
}  // namespace

ArrayRef GxArrayUtil::setLength(const ArrayRef& a, int32_t newLength) {
  if (a) editItems(*a, [&](std::vector<rt::Value>& items) { setLength(items, newLength); });
  return a;
}

ArrayRef GxArrayUtil::flatten2DArray(const ArrayRef& a) {
  ArrayRef out = rt::newArray();
  if (!a) return out;
  // Elements that are not arrays are skipped, and only one level is opened: [[1, 2], 5, [[3]]]
  // gives [1, 2, [3]].
  for (const rt::Value& v : a->values())
    if (auto* inner = v.as<rt::Array>())
      for (rt::Value& x : inner->values()) out->items.push_back(std::move(x));
  return out;
}

ArrayRef GxArrayUtil::swapAndPop(const ArrayRef& a, int32_t index) {
  // With [a, b, c, d] and index 1 the result is [a, d, c]: d fills the gap, so order is lost but
  // nothing is shifted.
  if (a) editItems(*a, [&](std::vector<rt::Value>& items) { swapAndPop(items, index); });
  return a;
}

ArrayRef GxArrayUtil::fastSplice(const ArrayRef& a, const rt::Value& element) {
  if (a) editItems(*a, [&](std::vector<rt::Value>& items) { fastSplice(items, element); });
  return a;
}

ArrayRef GxArrayUtil::clearArray(const ArrayRef& a, bool recursive) {
  if (!a) return nullptr;
  while (a->length() > 0) {
    // Popping before descending means an array that contains itself still comes to an end, since
    // each level finds it one element shorter. The local value keeps the inner array alive
    // meanwhile.
    rt::Value removed = a->pop();
    if (recursive)
      if (auto* inner = removed.as<rt::Array>()) clearArray(ArrayRef(inner), true);
  }
  return a;
}

bool GxArrayUtil::equals(const ArrayRef& a, const ArrayRef& b) {
  // At least one side is null here, so the template looks only at the pointers: two nulls are
  // equal, null and an empty array are not.
  if (!a || !b) return equals(a ? &a->items : nullptr, b ? &b->items : nullptr);
  const std::vector<rt::Value> av = a->values(), bv = b->values();
  return equals(&av, &bv);
}

rt::Value GxArrayUtil::last(const ArrayRef& a) { return a ? a->get(a->length() - 1) : rt::Value(); }

ArrayRef GxArrayUtil::safePush(ArrayRef a, const rt::Value& element) {
  // The caller must keep the returned reference, as a new array is reachable only through it.
  if (!a) a = rt::newArray();
  a->push(element);
  return a;
}

bool GxArrayUtil::contains(const ArrayRef& a, const rt::Value& element) { return a && a->indexOf(element) >= 0; }

GX_DEFINE_CLASS(GxArrayUtil, "gx.util.GxArrayUtil") {
  using A = const ArrayRef&;
  // The casts pick the runtime overload from the templates of the same name. Several registered
  // names share one function because runtime arrays are not typed by element.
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
