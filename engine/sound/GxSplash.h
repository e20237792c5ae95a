#pragma once
// The engine's splash state. For now it shows nothing: on its first update it
// marks the game as just started and asks for a new state of nextState, as
// the splash does when its animation ends. The sound issue draws it.
#include "engine/core/GxState.h"

namespace gx {

class GxSplash : public GxState {
  GX_CLASS(GxSplash, GxState)
  // The class of the state that follows the splash; null until a game reset
  // prepares the splash.
  static rt::Value nextState;

  void construct() { GxState::construct(); }
  void update(double elapsed) override;

 private:
  bool _done = false;
};

}  // namespace gx
