/*
 * Holds one signal for each announced phase, all created together in construct() and published by
 * name. The signal types differ in how many values they carry: none, one for the new state, two
 * for a resize. The two older names return existing signals, so listeners added under either name
 * share one signal.
 */
#include "engine/core/SignalFrontEnd.h"

namespace gx {

void SignalFrontEnd::construct() {
  rt::Object::construct();
  // Every signal exists from construction on, so listeners can be added before the first phase is
  // announced. Running this again would install new signals that lack the earlier listeners.
  preStateSwitch = rt::New<GxSignal0>();
  postStateSwitch = rt::New<GxSignal0>();
  preStateCreate = rt::New<GxSignal1>();
  gameResized = rt::New<GxSignal2>();
  preGameReset = rt::New<GxSignal0>();
  postGameReset = rt::New<GxSignal0>();
  preGameStart = rt::New<GxSignal0>();
  postGameStart = rt::New<GxSignal0>();
  preUpdate = rt::New<GxSignal0>();
  postUpdate = rt::New<GxSignal0>();
  preDraw = rt::New<GxSignal0>();
  postDraw = rt::New<GxSignal0>();
  focusGained = rt::New<GxSignal0>();
  focusLost = rt::New<GxSignal0>();
}

GX_DEFINE_CLASS(SignalFrontEnd, "gx.system.frontEnds.SignalFrontEnd") {
  // The current names are fields, while the older ones are properties with only a getter and hold
  // no signal of their own.
  c.field("preStateSwitch", &SignalFrontEnd::preStateSwitch)
      .field("postStateSwitch", &SignalFrontEnd::postStateSwitch)
      .property("stateSwitched", &SignalFrontEnd::get_stateSwitched)
      .field("preStateCreate", &SignalFrontEnd::preStateCreate)
      .field("gameResized", &SignalFrontEnd::gameResized)
      .field("preGameReset", &SignalFrontEnd::preGameReset)
      .field("postGameReset", &SignalFrontEnd::postGameReset)
      .field("preGameStart", &SignalFrontEnd::preGameStart)
      .field("postGameStart", &SignalFrontEnd::postGameStart)
      .property("gameStarted", &SignalFrontEnd::get_gameStarted)
      .field("preUpdate", &SignalFrontEnd::preUpdate)
      .field("postUpdate", &SignalFrontEnd::postUpdate)
      .field("preDraw", &SignalFrontEnd::preDraw)
      .field("postDraw", &SignalFrontEnd::postDraw)
      .field("focusGained", &SignalFrontEnd::focusGained)
      .field("focusLost", &SignalFrontEnd::focusLost)
      .method("get_stateSwitched", &SignalFrontEnd::get_stateSwitched)
      .method("get_gameStarted", &SignalFrontEnd::get_gameStarted);
}

}  // namespace gx
