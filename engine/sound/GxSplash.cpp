/*
 * Creates the configured next state on the first update that finds one set, and switches to it.
 */
#include "engine/sound/GxSplash.h"

#include "engine/core/GxSubState.h"

#include "engine/core/GxG.h"
#include "engine/core/GxGame.h"
#include "runtime/Reflect.h"

namespace gx {

rt::Value GxSplash::nextState;

void GxSplash::update(double elapsed) {
  GxState::update(elapsed);
  if (_done || nextState.isNull()) return;
  // Set before the switch, so later updates cannot start another.
  _done = true;
  if (GxG::game) GxG::game->_gameJustStarted = true;
  rt::Ref<GxState> next(rt::createInstance(nextState, {}).as<GxState>());
  if (next) GxG::switchState(next);
}

GX_DEFINE_CLASS(GxSplash, "gx.system.GxSplash") { c.staticField("nextState", &GxSplash::nextState); }

}  // namespace gx
