#pragma once
// An easing curve as a function value: a plain double(double) function with
// no state. Tweens that find one in their options call the curve directly;
// any other function value (a script function) is called through the runtime.
#include "runtime/Function.h"

namespace gx {

using EaseFn = double (*)(double);

class EaseFunction final : public rt::Function {
 public:
  EaseFunction() = default;
  void construct(EaseFn f) { fn_ = f; }
  EaseFn fn() const { return fn_; }
  rt::Value call(rt::Args args) override {
    return rt::Value(fn_ ? fn_(args.size() ? args[0].asNumber() : 0.0) : 0.0);
  }
  bool equals(const rt::Function& other) const override {
    auto* o = dynamic_cast<const EaseFunction*>(&other);
    return o && o->fn_ == fn_;
  }

 private:
  EaseFn fn_ = nullptr;
};

}  // namespace gx
