/*
 * Makes the typed handle's operations callable by name, with the signal as the first argument.
 * Each forwarding call unwraps the dynamic value, puts a temporary handle around the signal and
 * passes the call on; listeners live in the signal, so nothing is lost when the handle goes.
 */
#include "engine/util/GxTypedSignal.h"

namespace gx {
namespace {

rt::Ref<IGxSignal> signalOf(const rt::Value& v) { return rt::fromValue<rt::Ref<IGxSignal>>(v); }

// The void() signature does not limit these calls to signals without arguments: the handle stores
// a plain IGxSignal and no dispatch arguments pass here. If the unwrapped reference is null, the
// handle skips the call, has gives false and get_dispatch gives null.
void add(const rt::Value& s, const GxListener& l) { GxTypedSignal<void()>(signalOf(s)).add(l); }
void addOnce(const rt::Value& s, const GxListener& l) { GxTypedSignal<void()>(signalOf(s)).addOnce(l); }
void remove(const rt::Value& s, const GxListener& l) { GxTypedSignal<void()>(signalOf(s)).remove(l); }
void removeAll(const rt::Value& s) { GxTypedSignal<void()>(signalOf(s)).removeAll(); }
bool has(const rt::Value& s, const GxListener& l) { return GxTypedSignal<void()>(signalOf(s)).has(l); }
rt::Ref<rt::Function> get_dispatch(const rt::Value& s) { return GxTypedSignal<void()>(signalOf(s)).get_dispatch(); }
// The passed signal is not read, so its listeners are not carried over.
rt::Ref<GxSignal0> toSignal0(const rt::Value&) { return rt::New<GxSignal0>(); }
rt::Ref<GxSignal1> toSignal1(const rt::Value&) { return rt::New<GxSignal1>(); }
rt::Ref<GxSignal2> toSignal2(const rt::Value&) { return rt::New<GxSignal2>(); }
rt::Ref<GxSignal3> toSignal3(const rt::Value&) { return rt::New<GxSignal3>(); }
rt::Ref<GxSignal4> toSignal4(const rt::Value&) { return rt::New<GxSignal4>(); }

}  // namespace

GX_DEFINE_CLASS(GxTypedSignalFunctions, "gx.util.GxTypedSignal") {
  c.staticMethod("add", &add)
      .staticMethod("addOnce", &addOnce)
      .staticMethod("remove", &remove)
      .staticMethod("has", &has)
      .staticMethod("removeAll", &removeAll)
      .staticMethod("get_dispatch", &get_dispatch)
      .staticMethod("toSignal0", &toSignal0)
      .staticMethod("toSignal1", &toSignal1)
      .staticMethod("toSignal2", &toSignal2)
      .staticMethod("toSignal3", &toSignal3)
      .staticMethod("toSignal4", &toSignal4);
}

}  // namespace gx
