#pragma once
// A screen: a member group with a life cycle (create once, then update and
// draw every frame until destroy) and one chain of sub-states. Opening and
// closing a sub-state is only requested; the state carries it out at its
// next update step (tryUpdate), never inside another state's update.
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxColor.h"

namespace gx {

class GxSubState;

class GxState : public GxGroup {
  GX_CLASS(GxState, GxGroup)
 public:

  bool persistentUpdate = false;  // keep updating the members under a sub-state
  bool persistentDraw = false;    // keep drawing them
  bool destroySubStates = false;  // destroy a sub-state when it closes
  rt::Ref<GxSubState> subState;
  rt::Ref<GxSubState> _requestedSubState;
  bool _requestSubStateReset = false;

  void construct(int32_t maxSize = 0);

  virtual void create();
  virtual void openSubState(rt::Ref<GxSubState> subState);
  virtual void closeSubState();
  // Whether a requested switch to nextState may be recorded.
  virtual bool switchTo(rt::Ref<GxState> nextState);
  virtual void onResize(int32_t width, int32_t height);
  // The cameras' background colour.
  virtual GxColor get_bgColor();
  virtual GxColor set_bgColor(GxColor color);

  // Updates this state and its chain of sub-states, carrying out their
  // pending sub-state changes on the way down.
  void tryUpdate(double elapsed);
  // The window gained or lost focus.
  virtual void onFocus() {}
  virtual void onFocusLost() {}
  // The asset ids of the images create() will load, as far as the state can
  // tell before it is made: the game object has them decoded on worker
  // threads while the screen before keeps drawing, and keeps those the
  // screen before shows across the switch (none by default).
  virtual void imagesAhead(std::vector<std::string>& ids) const { (void)ids; }
  rt::Ref<GxSignal1> get_subStateOpened();
  rt::Ref<GxSignal1> get_subStateClosed();

  void draw() override;
  // Also destroys the open sub-state (not a requested one).
  void destroy() override;

 private:
  rt::Ref<GxSignal1> _subStateOpened;
  rt::Ref<GxSignal1> _subStateClosed;

  // Closes the open sub-state and opens the requested one.
  void resetSubState();
};

}  // namespace gx
