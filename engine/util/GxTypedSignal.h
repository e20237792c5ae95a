#pragma once
// The typed face of a signal: GxTypedSignal<void(int32_t, rt::Ref<GxBasic>)>
// holds one signal of that many arguments (GxSignal0..GxSignal4, chosen by
// the signature) and forwards to it. It is a handle, not an owner of
// listeners: two handles over one signal see the same listeners. Its
// dispatch converts the typed arguments to dynamic values on the stack.
#include <array>
#include <tuple>

#include "engine/util/GxSignal.h"

namespace gx {

template <class Sig>
class GxTypedSignal;

template <class... A>
class GxTypedSignal<void(A...)> {
  static constexpr size_t kArgs = sizeof...(A);
  static_assert(kArgs <= 4, "signals take at most four arguments");

 public:
  using Concrete = std::tuple_element_t<kArgs, std::tuple<GxSignal0, GxSignal1, GxSignal2, GxSignal3, GxSignal4>>;

  GxTypedSignal() : signal_(rt::New<Concrete>()) {}
  explicit GxTypedSignal(rt::Ref<IGxSignal> signal) : signal_(std::move(signal)) {}

  void add(const GxListener& l) const {
    if (signal_) signal_->add(l);
  }
  void addOnce(const GxListener& l) const {
    if (signal_) signal_->addOnce(l);
  }
  void remove(const GxListener& l) const {
    if (signal_) signal_->remove(l);
  }
  void removeAll() const {
    if (signal_) signal_->removeAll();
  }
  bool has(const GxListener& l) const { return signal_ && signal_->has(l); }
  void destroy() const {
    if (signal_) signal_->destroy();
  }

  void dispatch(A... args) const {
    if (!signal_) return;
    std::array<rt::Value, kArgs> values{rt::toValue(args)...};
    signal_->dispatchArgs(rt::Args(values.data(), kArgs));
  }
  // The wrapped signal's dispatch as a function value.
  rt::Ref<rt::Function> get_dispatch() const { return signal_ ? signal_->get_dispatch() : nullptr; }

  const rt::Ref<IGxSignal>& signal() const { return signal_; }

  // New empty signals; the argument is ignored.
  static rt::Ref<GxSignal0> toSignal0(const GxTypedSignal&) { return rt::New<GxSignal0>(); }
  static rt::Ref<GxSignal1> toSignal1(const GxTypedSignal&) { return rt::New<GxSignal1>(); }
  static rt::Ref<GxSignal2> toSignal2(const GxTypedSignal&) { return rt::New<GxSignal2>(); }
  static rt::Ref<GxSignal3> toSignal3(const GxTypedSignal&) { return rt::New<GxSignal3>(); }
  static rt::Ref<GxSignal4> toSignal4(const GxTypedSignal&) { return rt::New<GxSignal4>(); }

 private:
  rt::Ref<IGxSignal> signal_;
};

// The facade's functions by name ("gx.util.GxTypedSignal"): each takes the
// signal first, as the handle's operations do.
class GxTypedSignalFunctions : public rt::Object {
  GX_CLASS(GxTypedSignalFunctions, rt::Object)
 public:
};

}  // namespace gx
