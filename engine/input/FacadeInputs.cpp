// The facade's input managers and the replay control live with the input
// layer; the facade's set-up at the top of the engine makes them.
#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouchManager.h"
#include "engine/input/VCRFrontEnd.h"

namespace gx {

rt::Ref<GxMouse> GxG::mouse;
rt::Ref<GxTouchManager> GxG::touches;
std::vector<rt::Ref<GxSwipe>> GxG::swipes;
rt::Ref<GxKeyboard> GxG::keys;
rt::Ref<GxGamepadManager> GxG::gamepads;
rt::Ref<VCRFrontEnd> GxG::vcr;

}  // namespace gx
