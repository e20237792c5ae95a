#pragma once
// One mouse button's press state (-1 left, -2 middle, -3 right), with the
// screen position and time of the last step in which it was seen just
// pressed; a button seen just released appends a swipe to GxG.swipes. A
// click whose down and up both come between two updates is kept as a key's
// tap is: just pressed in the next update's step, just released in the one
// after.
#include "engine/input/GxInput.h"
#include "engine/input/GxTapLatch.h"
#include "engine/math/GxPoint.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxMouseButton : public GxInput, public IGxDestroyable {
  GX_CLASS(GxMouseButton, GxInput)
 public:
  static constexpr int32_t LEFT = -1;
  static constexpr int32_t MIDDLE = -2;
  static constexpr int32_t RIGHT = -3;

  rt::Ref<GxPoint> justPressedPosition;  // owned, from the point pool
  int32_t justPressedTimeInTicks = -1;

  void construct(int32_t id = 0) {
    justPressedTimeInTicks = -1;
    justPressedPosition = GxPoint::get(0, 0);
    tap_.clear();
    GxInput::construct(id);
  }

  void update() override;
  // Stage listeners; they act only while GxG.mouse is enabled.
  void onDown(const rt::Value& event);
  void onUp(const rt::Value& event = rt::Value());
  void destroy() override;
  // A button of GxG.mouse by id, or none.
  static rt::Ref<GxMouseButton> getByID(int32_t id);

 private:
  GxTapLatch tap_;
};

}  // namespace gx
