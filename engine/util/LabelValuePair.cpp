/*
 * Holds the shared pair pool and registers the pair's fields and operations by name.
 */
#include "engine/util/LabelValuePair.h"

namespace gx {

// Starts out null, and weak and put use it without a check, so the pool must be created before
// either is called.
rt::Ref<GxPool<LabelValuePair>> LabelValuePair::_pool;

GX_DEFINE_CLASS(LabelValuePair, "gx.util.LabelValuePair") {
  c.implements<IGxDestroyable>()
      .field("label", &LabelValuePair::label)
      .field("value", &LabelValuePair::value)
      .methodFn("create",
                [](LabelValuePair& p, rt::Args a) {
                  return rt::Value(p.create(rt::fromValue<std::string>(rt::arg(a, 0)), rt::arg(a, 1)));
                })
      .method("put", &LabelValuePair::put)
      .method("destroy", &LabelValuePair::destroy)
      .staticField("_pool", &LabelValuePair::_pool)
      .staticMethod("weak", +[](std::string l, rt::Value v) { return LabelValuePair::weak(l, std::move(v)); });
}

}  // namespace gx
