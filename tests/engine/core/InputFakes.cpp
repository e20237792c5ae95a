/*
 * Registers the recording input fakes with the runtime, each under its own class name.
 */
#include "InputFakes.h"

namespace gxtest {

GX_DEFINE_CLASS(FakeKeys, "fx.FakeKeys") { c.implements<gx::IGxInputManager>(); }
GX_DEFINE_CLASS(FakeKeysTwin, "fx.twin.FakeKeys") {}
GX_DEFINE_CLASS(FakeMouse, "fx.FakeMouse") { c.implements<gx::IGxInputManager>(); }

}  // namespace gxtest
