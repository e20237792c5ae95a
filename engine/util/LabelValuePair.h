#pragma once
// One label and one value on their way into a debug text
// (GxStringUtil::getDebugString), pooled: take one with weak(); the debug
// text builder gives it back.
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/GxPool.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class LabelValuePair : public rt::Object, public IGxDestroyable {
  GX_CLASS(LabelValuePair, rt::Object)
 public:

  std::optional<std::string> label;
  rt::Value value;

  // The pair pool; created by the start-up sequence.
  static rt::Ref<GxPool<LabelValuePair>> _pool;

  static rt::Ref<LabelValuePair> weak(std::string_view label, rt::Value value) {
    rt::Ref<LabelValuePair> p = _pool->get();
    p->create(label, std::move(value));
    return p;
  }
  LabelValuePair* create(std::string_view l, rt::Value v) {
    label = l;
    value = std::move(v);
    return this;
  }
  // Back to the pool (which empties it); a pair already there is ignored.
  void put() { _pool->put(rt::Ref<LabelValuePair>(this)); }
  void destroy() override {
    label.reset();
    value = rt::Value();
  }
};

}  // namespace gx
