#pragma once
// Function values. Three forms: closures (identity equality), methods bound by
// name through a class record, and C++ member functions bound to an object.
// Two bindings of one method to one object compare equal even when made
// separately; signals find listeners that way.
#include <functional>
#include <utility>

#include "runtime/Error.h"
#include "runtime/TypeConv.h"
#include "runtime/Value.h"

namespace rt {

struct MemberInfo;

class Function : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Function; }
  // Missing arguments arrive as null (each then takes its default); extra ones
  // are ignored by the callee.
  virtual Value call(Args args) = 0;
  virtual bool equals(const Function& other) const { return this == &other; }
  std::string toString() const override { return "<function>"; }
};

// A closure over a C++ callable.
class Closure final : public Function {
 public:
  using Body = std::function<Value(Args)>;
  Closure() = default;
  void construct(Body body) { body_ = std::move(body); }
  Value call(Args args) override { return body_ ? body_(args) : Value(); }

 private:
  Body body_;
};

// A method found by name on an object's class record.
class BoundMethod final : public Function {
 public:
  BoundMethod() = default;
  // owning: the binding keeps its object alive. A non-owning binding is for an
  // object that stores a binding of itself (it would otherwise never be freed).
  void construct(Object* target, const MemberInfo* member, bool owning = true);
  Value call(Args args) override;
  bool equals(const Function& other) const override;
  Object* target() const { return target_; }
  const MemberInfo* member() const { return member_; }

 private:
  Object* target_ = nullptr;
  Ref<Object> keep_;
  const MemberInfo* member_ = nullptr;
};

// A C++ member function bound to an object.
template <class T, class R, class... A>
class NativeMethod final : public Function {
 public:
  using Pm = R (T::*)(A...);
  NativeMethod() = default;
  void construct(T* target, Pm pm, bool owning) {
    target_ = target;
    pm_ = pm;
    if (owning) keep_ = Ref<Object>(detail::objectOf(target));
  }
  Value call(Args args) override { return invoke(args, std::index_sequence_for<A...>{}); }
  bool equals(const Function& other) const override {
    auto* o = dynamic_cast<const NativeMethod*>(&other);
    return o && o->target_ == target_ && o->pm_ == pm_;
  }

 private:
  template <size_t... I>
  Value invoke(Args args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      (target_->*pm_)(FromValue<std::decay_t<A>>::get(arg(args, I))...);
      return Value();
    } else {
      return ToValue<std::decay_t<R>>::get((target_->*pm_)(FromValue<std::decay_t<A>>::get(arg(args, I))...));
    }
  }
  T* target_ = nullptr;
  Ref<Object> keep_;
  Pm pm_ = nullptr;
};

inline Ref<Function> fn(Closure::Body body) { return New<Closure>(std::move(body)); }

// Binds a member function; bind(this, &C::m) twice gives two equal values.
template <class T, class R, class... A>
Ref<Function> bind(T* target, R (T::*pm)(A...)) {
  return New<NativeMethod<T, R, A...>>(target, pm, true);
}
// The same without keeping the object alive (for an object's binding of itself).
template <class T, class R, class... A>
Ref<Function> bindWeak(T* target, R (T::*pm)(A...)) {
  return New<NativeMethod<T, R, A...>>(target, pm, false);
}

// Calls a function value; null (or a value that is not a function) raises
// "Null Function Pointer".
Value call(const Value& f, Args args);
inline Value call(const Value& f, std::initializer_list<Value> args) {
  return call(f, Args(args.begin(), args.size()));
}

}  // namespace rt
