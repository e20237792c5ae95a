/*
 * Makes the signal operations callable by name through the interface.
 */
#include "engine/util/IGxSignal.h"

namespace gx {

GX_DEFINE_CLASS(IGxSignal, "gx.util.IGxSignal") {
  // Bound through a lambda because dispatchArgs takes the whole argument list and returns nothing;
  // callers by name get null.
  c.methodFn("dispatch",
             [](IGxSignal& s, rt::Args args) {
               s.dispatchArgs(args);
               return rt::Value();
             })
      .method("add", &IGxSignal::add)
      .method("addOnce", &IGxSignal::addOnce)
      .method("remove", &IGxSignal::remove)
      .method("removeAll", &IGxSignal::removeAll)
      .method("has", &IGxSignal::has)
      .method("destroy", &IGxSignal::destroy);
}

}  // namespace gx
