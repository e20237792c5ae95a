/*
 * Registers the two integer records of the replay package with their fields and with constructors
 * whose arguments all default to 0.
 */
#include "engine/core/CodeValuePair.h"

namespace gx {

GX_DEFINE_CLASS(CodeValuePair, "gx.system.replay.CodeValuePair") {
  c.field("code", &CodeValuePair::code).field("value", &CodeValuePair::value).constructor<int32_t, int32_t>({0, 0});
}

GX_DEFINE_CLASS(MouseRecord, "gx.system.replay.MouseRecord") {
  c.field("x", &MouseRecord::x)
      .field("y", &MouseRecord::y)
      .field("button", &MouseRecord::button)
      .field("wheel", &MouseRecord::wheel)
      .constructor<int32_t, int32_t, int32_t, int32_t>({0, 0, 0, 0});
}

}  // namespace gx
