#pragma once
// One touch point: a pointer whose position follows its finger, with a press
// state and the screen position and time of the last step in which it was
// seen just pressed. Seen just released, it appends a swipe to GxG.swipes
// whose start is its own press-position point.
//
// After destroy the input is gone: the four state getters answer false and
// touchPointID 0; update and recycle do nothing.
#include "engine/input/GxInput.h"
#include "engine/input/GxPointer.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxGameBase;

class GxTouch : public GxPointer, public IGxInput, public IGxDestroyable {
  GX_CLASS(GxTouch, GxPointer)
 public:
  rt::Ref<GxInput> input;                // the press state; its ID is the touch point id
  rt::Ref<GxPoint> justPressedPosition;  // from the point pool
  int32_t justPressedTimeInTicks = -1;   // GxG.game.ticks at that step

  // x, y in stage pixels.
  void construct(int32_t x = 0, int32_t y = 0, int32_t pointID = 0);

  // Stage pixels to the pointer's global position: the game object's local
  // pixels divided by the scale mode's scale, truncated toward zero.
  void setXY(int32_t x, int32_t y);
  // Taken again for a new finger: moved, given the id, released at once.
  void recycle(int32_t x, int32_t y, int32_t pointID);
  void update();
  void destroy() override;

  int32_t get_touchPointID() const { return input ? input->ID : 0; }
  bool get_justReleased() override { return input && input->get_justReleased(); }
  bool get_released() override { return input && input->get_released(); }
  bool get_pressed() override { return input && input->get_pressed(); }
  bool get_justPressed() override { return input && input->get_justPressed(); }

 private:
  // The conversion's scratch point, a value written in place, so a move
  // makes no object.
  struct StagePoint {
    double x = 0;
    double y = 0;
  };
  StagePoint flashPoint;
  static void toGameLocal(const GxGameBase& game, StagePoint& p);
};

}  // namespace gx
