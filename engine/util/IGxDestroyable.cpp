/*
 * Makes destroy callable by name through the interface.
 */
#include "engine/util/IGxDestroyable.h"

namespace gx {

GX_DEFINE_CLASS(IGxDestroyable, "gx.util.IGxDestroyable") { c.method("destroy", &IGxDestroyable::destroy); }

}  // namespace gx
