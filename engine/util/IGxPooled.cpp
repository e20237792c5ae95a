/*
 * Makes put and the inherited destroy callable by name.
 */
#include "engine/util/IGxPooled.h"

namespace gx {

GX_DEFINE_CLASS(IGxPooled, "gx.util.IGxPooled") {
  c.method("destroy", &IGxPooled::destroy).method("put", &IGxPooled::put);
}

}  // namespace gx
