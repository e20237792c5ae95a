/*
 * Defines the fixture's static counter and registers it for reflection by name.
 */
#include "tests/engine/util/Counted.h"

namespace fx {

int32_t Counted::made = 0;

GX_DEFINE_CLASS(Counted, "fx.Counted") {
  c.implements<gx::IGxDestroyable>().field("destroyed", &Counted::destroyed);
}

}  // namespace fx
