#pragma once
// The engine's fourteen lifecycle signals (GxG.signals): the game object
// announces through them the phases of its life and of every frame.
#include "engine/util/GxSignal.h"

namespace gx {

class SignalFrontEnd : public rt::Object {
  GX_CLASS(SignalFrontEnd, rt::Object)
 public:

  rt::Ref<GxSignal0> preStateSwitch;
  rt::Ref<GxSignal0> postStateSwitch;
  rt::Ref<GxSignal1> preStateCreate;  // the new state
  rt::Ref<GxSignal2> gameResized;     // width, height
  rt::Ref<GxSignal0> preGameReset;
  rt::Ref<GxSignal0> postGameReset;
  rt::Ref<GxSignal0> preGameStart;
  rt::Ref<GxSignal0> postGameStart;
  rt::Ref<GxSignal0> preUpdate;
  rt::Ref<GxSignal0> postUpdate;
  rt::Ref<GxSignal0> preDraw;
  rt::Ref<GxSignal0> postDraw;
  rt::Ref<GxSignal0> focusGained;
  rt::Ref<GxSignal0> focusLost;

  void construct();

  // Older names of two of them.
  rt::Ref<GxSignal0> get_stateSwitched() const { return preStateSwitch; }
  rt::Ref<GxSignal0> get_gameStarted() const { return postGameStart; }
};

}  // namespace gx
