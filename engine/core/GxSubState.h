#pragma once
// A state opened over a parent state (pause menu, game over, results). It
// has its own background colour, drawn over its cameras before its members.
#include "engine/core/GxState.h"
#include "engine/render/GxBGSprite.h"

namespace gx {

class GxSubState : public GxState {
  GX_CLASS(GxSubState, GxState)
 public:

  rt::Ref<rt::Function> openCallback;   // called each time it opens
  rt::Ref<rt::Function> closeCallback;  // called each time it closes
  rt::Ref<GxBGSprite> _bgSprite;        // the background in tile render mode
  rt::Ref<GxState> _parentState;
  GxColor _bgColor = 0;
  bool _created = false;

  void construct(GxColor bgColor = 0);

  GxColor get_bgColor() override { return _bgColor; }
  GxColor set_bgColor(GxColor color) override;
  // Asks the parent to close it, when it is still the parent's sub-state.
  void close();
  void draw() override;
  void destroy() override;
};

}  // namespace gx
