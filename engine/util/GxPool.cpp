#include "engine/util/GxPool.h"

namespace gx {

// The untyped pool's class record is built here once (nothing in the engine
// creates one; it exists by name).
template class GxPool<IGxDestroyable>;

}  // namespace gx
