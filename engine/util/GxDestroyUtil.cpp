/*
 * Runtime counterparts of the header's typed release templates, working on untyped values and
 * arrays. Each array form passes its single-value form to releaseElements, which applies it to the
 * elements in order and then empties the array. All of them return null, so a caller can clear its
 * reference in the same statement.
 */
#include "engine/util/GxDestroyUtil.h"

namespace gx {

rt::Value GxDestroyUtil::destroyValue(const rt::Value& o) {
  destroy(rt::fromValue<rt::Ref<IGxDestroyable>>(o));
  return rt::Value();
}

// A live view (a typed list read by name) is walked through a copy and
// emptied through the view.
void GxDestroyUtil::releaseElements(const rt::Ref<rt::Array>& a, rt::Value (*release)(const rt::Value&)) {
  if (!a) return;
  // A plain array owns its items, so the header's index loop can walk and clear them directly.
  if (!a->live()) {
    releaseAll(&a->items, release);
    return;
  }
  for (const rt::Value& v : a->values()) release(v);
  a->erase(0, a->length());
}

rt::Ref<rt::Array> GxDestroyUtil::destroyArray(const rt::Ref<rt::Array>& a) {
  releaseElements(a, &destroyValue);
  return nullptr;
}

rt::Value GxDestroyUtil::putValue(const rt::Value& o) {
  put(rt::fromValue<rt::Ref<IGxPooled>>(o));
  return rt::Value();
}

rt::Ref<rt::Array> GxDestroyUtil::putArray(const rt::Ref<rt::Array>& a) {
  releaseElements(a, &putValue);
  return nullptr;
}

// The cast selects the runtime array form, as destroyArray and putArray are also templates over
// typed vectors.
GX_DEFINE_CLASS(GxDestroyUtil, "gx.util.GxDestroyUtil") {
  c.staticMethod("destroy", &GxDestroyUtil::destroyValue)
      .staticMethod("destroyArray", static_cast<rt::Ref<rt::Array> (*)(const rt::Ref<rt::Array>&)>(
                                        &GxDestroyUtil::destroyArray))
      .staticMethod("put", &GxDestroyUtil::putValue)
      .staticMethod("putArray",
                    static_cast<rt::Ref<rt::Array> (*)(const rt::Ref<rt::Array>&)>(&GxDestroyUtil::putArray))
      .staticMethod("dispose", &GxDestroyUtil::dispose)
      .staticMethod("disposeIfNotEqual", &GxDestroyUtil::disposeIfNotEqual)
      .staticMethod("removeChild", &GxDestroyUtil::removeChild);
}

}  // namespace gx
