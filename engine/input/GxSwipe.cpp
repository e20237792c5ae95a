#include "engine/input/GxSwipe.h"

namespace gx {

GX_DEFINE_CLASS(GxSwipe, "gx.input.GxSwipe") {}

}  // namespace gx
