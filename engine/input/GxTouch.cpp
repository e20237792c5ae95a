/*
 * Gives a pointer its own press state, so that a finger can be followed from press to swipe. Stage
 * coordinates go through setXY into the game's local pixels and on to the global position of
 * GxPointer, while presses and releases are applied to the input from outside. Update then
 * advances that input and records the press or appends the swipe.
 */
#include "engine/input/GxTouch.h"

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/input/GxSwipe.h"
#include "platform/geom/Affine.h"

namespace gx {

void GxTouch::construct(int32_t x, int32_t y, int32_t pointID) {
  justPressedTimeInTicks = -1;
  justPressedPosition = GxPoint::get(0, 0);
  flashPoint = StagePoint();
  GxPointer::construct();
  input = rt::New<GxInput>(pointID);
  setXY(x, y);
}

// The kit's globalToLocal, written over the point instead of making one.
void GxTouch::toGameLocal(const GxGameBase& game, StagePoint& p) {
  platform::Affine inv;
  if (!game.globalTransform().inverse(inv)) {
    // A transform that cannot be inverted, such as one with a zero scale, has no matching local
    // point, so the position falls back to 0, 0.
    p = StagePoint();
    return;
  }
  // Both coordinates are copied first, because mapY still needs the old x after p.x has been
  // overwritten.
  const double x = p.x, y = p.y;
  p.x = inv.mapX(x, y);
  p.y = inv.mapY(x, y);
}

void GxTouch::setXY(int32_t x, int32_t y) {
  flashPoint.x = x;
  flashPoint.y = y;
  if (GxG::game) toGameLocal(*GxG::game, flashPoint);
  // The mouse's own step from local pixels to the global screen position.
  setGlobalScreenPositionUnsafe(flashPoint.x, flashPoint.y);
}

// The recorded press position and time keep their old values until update sees the next press.
void GxTouch::recycle(int32_t x, int32_t y, int32_t pointID) {
  if (!input) return;
  setXY(x, y);
  input->ID = pointID;
  input->reset();
}

void GxTouch::update() {
  if (!input) return;
  // The input advances first, so the tests below read the state of this step.
  input->update();
  if (input->current == GxInputStatus::JUST_PRESSED) {
    if (justPressedPosition) justPressedPosition->set(screenX, screenY);
    justPressedTimeInTicks = GxG::game ? GxG::game->ticks : 0;
  } else if (input->current == GxInputStatus::JUST_RELEASED) {
    // The start point stays shared with this touch, which reuses it for its next press; the end
    // point is newly taken for the swipe.
    GxG::swipes.push_back(rt::New<GxSwipe>(input->ID, justPressedPosition, getScreenPosition(), justPressedTimeInTicks));
  }
}

void GxTouch::destroy() {
  input = nullptr;
  // The point goes back to the pool, and clearing the reference keeps a second destroy from
  // returning it twice.
  if (justPressedPosition) justPressedPosition->put();
  justPressedPosition = nullptr;
  flashPoint = StagePoint();
}

GX_DEFINE_CLASS(GxTouch, "gx.input.touch.GxTouch") {
  c.implements<IGxInput>()
      .implements<IGxDestroyable>()
      .field("input", &GxTouch::input)
      .field("justPressedPosition", &GxTouch::justPressedPosition)
      .field("justPressedTimeInTicks", &GxTouch::justPressedTimeInTicks)
      .property("touchPointID", &GxTouch::get_touchPointID)
      .property("justReleased", &GxTouch::get_justReleased)
      .property("released", &GxTouch::get_released)
      .property("pressed", &GxTouch::get_pressed)
      .property("justPressed", &GxTouch::get_justPressed)
      .method("setXY", &GxTouch::setXY)
      .method("recycle", &GxTouch::recycle)
      .method("update", &GxTouch::update)
      .method("destroy", &GxTouch::destroy)
      .constructor<int32_t, int32_t, int32_t>({0, 0, 0});
}

}  // namespace gx
