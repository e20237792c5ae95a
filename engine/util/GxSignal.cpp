/*
 * Registers the five signal classes by name, each with the one dispatch method that matches its
 * argument count; the work itself is in the header.
 */
#include "engine/util/GxSignal.h"

namespace gx {

GX_DEFINE_CLASS(GxSignal0, "gx.util.GxSignal0") { c.method("dispatch0", &GxSignal0::dispatch0); }
GX_DEFINE_CLASS(GxSignal1, "gx.util.GxSignal1") { c.method("dispatch1", &GxSignal1::dispatch1); }
GX_DEFINE_CLASS(GxSignal2, "gx.util.GxSignal2") { c.method("dispatch2", &GxSignal2::dispatch2); }
GX_DEFINE_CLASS(GxSignal3, "gx.util.GxSignal3") { c.method("dispatch3", &GxSignal3::dispatch3); }
GX_DEFINE_CLASS(GxSignal4, "gx.util.GxSignal4") { c.method("dispatch4", &GxSignal4::dispatch4); }

}  // namespace gx
