#pragma once
// What the layers below the game object see of it (GxG.game): the kit sprite
// it is, the tick count input events are stamped with, the container the
// mouse cursor sits in, the current and requested states, and the sound tray
// the sound front end shows. The game object (engine/core/game/GxGame.h), at
// the top of the engine, derives from this and runs the loop; this class has
// no record of its own, so by name the game object is a GxGame whose base is
// the kit's Sprite.
#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"

namespace gx {

class GxState;

class GxGameBase : public platform::Sprite {
 public:
  int32_t ticks = 0;              // since create, sampled at the start of every frame
  bool _gameJustStarted = false;  // the next switch starts the game
  rt::Ref<GxState> _state;
  rt::Ref<platform::Sprite> _inputContainer;  // the mouse cursor's container
  rt::Ref<GxState> _requestedState;           // a switch is pending while it is not _state
  bool _resetGame = false;

  // Shows the volume overlay, when the game has one.
  virtual void showSoundTray() = 0;

 protected:
  ~GxGameBase() override;
};

}  // namespace gx
