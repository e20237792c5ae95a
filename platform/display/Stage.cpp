/*
 * Turns the application's OS events and frame ticks into display events, and keeps the drawable
 * size, frame rate and full-screen state. onOsEvent is the entry for input: it first updates the
 * shared pointer, button and modifier state, then dispatches, so listeners read values that are
 * already new. Mouse events look up their target by hit test at the stored pointer position, while
 * keys, text and touches go straight to the stage. Size changes arrive through resizeTo or
 * set_displayState.
 */
#include "platform/display/Stage.h"

#include <SDL_keycode.h>

#include <cmath>

#include "platform/display/Event.h"
#include "platform/display/InputEvents.h"
#include "platform/display/KeyTranslation.h"

namespace platform {

const char* const StageScaleMode::EXACT_FIT = "exactFit";
const char* const StageScaleMode::NO_BORDER = "noBorder";
const char* const StageScaleMode::NO_SCALE = "noScale";
const char* const StageScaleMode::SHOW_ALL = "showAll";
const char* const StageAlign::TOP_LEFT = "topLeft";
const char* const StageDisplayState::NORMAL = "normal";
const char* const StageDisplayState::FULL_SCREEN = "fullScreen";
const char* const StageDisplayState::FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";

void Stage::construct(const rt::Ref<Application>& application) {
  DisplayObjectContainer::construct();
  application_ = application;
  // One event object is made here and broadcast again on every frame, which spares an allocation
  // per frame.
  enterFrame_ = rt::New<Event>(Event::ENTER_FRAME);
  // The stage is its own stage, as the root of the tree.
  setStage(this);
  if (!application_) return;
  window = application_->get_window();
  frameRate_ = application_->get_frameRate();
  Size size = application_->backend().drawableSize();
  width_ = size.width;
  height_ = size.height;
  // A window that is already full screen must be matched here, or a later request for FULL_SCREEN
  // would count as a change.
  if (window && window->get_fullscreen()) displayState_ = StageDisplayState::FULL_SCREEN;
}

Stage::~Stage() {
  if (application_) application_->clearClient(this);
  // Children held elsewhere can outlive the stage, so they are told that they no longer have one.
  for (auto& c : children()) c->setStage(nullptr);
}

// Returns the rate it was given even when it was ignored; get_frameRate tells the one in force.
double Stage::set_frameRate(double rate) {
  if (rate > 0 && std::isfinite(rate)) {
    frameRate_ = rate;
    if (application_) application_->set_frameRate(rate);
  }
  return rate;
}

std::string Stage::set_displayState(std::string state) {
  if (state != StageDisplayState::NORMAL && state != StageDisplayState::FULL_SCREEN &&
      state != StageDisplayState::FULL_SCREEN_INTERACTIVE)
    return state;
  if (state == displayState_) return state;
  // Stored before the dispatches below, so a listener that asks for the same state again returns
  // early instead of looping.
  displayState_ = state;
  bool full = state != StageDisplayState::NORMAL;
  if (window) window->set_fullscreen(full);
  dispatchEvent(rt::New<FullScreenEvent>(FullScreenEvent::FULL_SCREEN, false, false, full,
                                         state == StageDisplayState::FULL_SCREEN_INTERACTIVE));
  // The size is read after the window has switched. A later Resized event with the same size then
  // does nothing in resizeTo, so "resize" is not sent twice.
  if (application_) {
    Size size = application_->backend().drawableSize();
    width_ = size.width;
    height_ = size.height;
  }
  dispatchSimple(Event::RESIZE);
  return state;
}

void Stage::resizeTo(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  dispatchSimple(Event::RESIZE);
}

void Stage::dispatchSimple(const char* type) { dispatchEvent(rt::New<Event>(type)); }

// Never returns null, which dispatchMouse and updateOver rely on.
DisplayObject* Stage::hitTestPointer(double x, double y) {
  DisplayObject* t = hitTarget(x, y);
  return t ? t : this;
}

void Stage::onEnterFrame() { broadcastEnterFrame(*enterFrame_); }

void Stage::dispatchKey(const OsEvent& e) {
  // Kept even for a key that has no translation, because later mouse events take their ctrl, alt
  // and shift flags from here.
  modifiers_ = e.modifiers;
  KitKey key = translateKey(e.scancode, e.keysym, e.modifiers);
  if (!key.keyCode) return;
  const char* type = e.type == OsEvent::Type::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP;
  auto event = rt::New<KeyboardEvent>(type, true, false, key.charCode, key.keyCode, (e.modifiers & KMOD_CTRL) != 0,
                                      (e.modifiers & KMOD_ALT) != 0, (e.modifiers & KMOD_SHIFT) != 0);
  event->setTimeMs(e.timeMs);
  dispatchEvent(event);
}

void Stage::dispatchMouse(const char* type, int32_t delta) {
  // A counted reference, so the target survives a listener that removes it from the tree.
  rt::Ref<DisplayObject> target(hitTestPointer(pointerX_, pointerY_));
  auto ev = rt::New<MouseEvent>(type, true, false);
  ev->stageX = pointerX_;
  ev->stageY = pointerY_;
  Affine inv;
  // Stage coordinates go back through the target's transform: with a plain offset of (100, 50), a
  // pointer at (130, 70) gives local (30, 20). A singular transform has no way back, and the local
  // position keeps the event's defaults.
  if (target->globalTransform().inverse(inv)) {
    ev->localX = inv.mapX(pointerX_, pointerY_);
    ev->localY = inv.mapY(pointerX_, pointerY_);
  }
  ev->buttonDown = leftDown_;
  ev->ctrlKey = (modifiers_ & KMOD_CTRL) != 0;
  ev->altKey = (modifiers_ & KMOD_ALT) != 0;
  ev->shiftKey = (modifiers_ & KMOD_SHIFT) != 0;
  ev->delta = delta;
  target->dispatchEvent(ev);
}

// The stage is remembered as a flag instead of a reference. Null clears both the flag and the
// reference, meaning the pointer is over nothing.
void Stage::setOver(DisplayObject* target) {
  overStage_ = target == this;
  over_ = overStage_ ? nullptr : target;
}

// "mouseOut" on the object the pointer left, "mouseOver" on the one it entered.
void Stage::updateOver() {
  rt::Ref<DisplayObject> now(hitTestPointer(pointerX_, pointerY_));
  if (now.get() == over()) return;
  // Taken before setOver, which may drop the last other reference to the old object.
  rt::Ref<DisplayObject> old(over());
  // Updated before either event goes out, so a listener that causes another update compares with
  // the new object.
  setOver(now.get());
  if (old) {
    auto out = rt::New<MouseEvent>(MouseEvent::MOUSE_OUT, true, false);
    out->stageX = pointerX_, out->stageY = pointerY_, out->buttonDown = leftDown_;
    old->dispatchEvent(out);
  }
  auto in = rt::New<MouseEvent>(MouseEvent::MOUSE_OVER, true, false);
  in->stageX = pointerX_, in->stageY = pointerY_, in->buttonDown = leftDown_;
  now->dispatchEvent(in);
}

void Stage::onOsEvent(const OsEvent& e) {
  using T = OsEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      dispatchKey(e);
      break;
    case T::TextInput:
      dispatchEvent(rt::New<TextEvent>(TextEvent::TEXT_INPUT, true, false, e.text));
      break;
    case T::MouseMove:
      pointerX_ = e.x, pointerY_ = e.y;
      // Runs before the move is sent, so an object gets its "mouseOver" ahead of its first
      // "mouseMove".
      updateOver();
      dispatchMouse(MouseEvent::MOUSE_MOVE);
      break;
    case T::MouseDown:
    case T::MouseUp: {
      bool down = e.type == T::MouseDown;
      pointerX_ = e.x, pointerY_ = e.y;
      // Set before any dispatch: buttonDown is already true in the left button's "mouseDown" and
      // already false in its "mouseUp".
      if (e.button == OsEvent::Left) leftDown_ = down;
      updateOver();
      const char* type = e.button == OsEvent::Middle ? (down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP)
                         : e.button == OsEvent::Right ? (down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP)
                                                      : (down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP);
      dispatchMouse(type);
      break;
    }
    case T::MouseWheel:
      if (e.wheelY == 0) break;  // horizontal scrolls are not sent
      // The wheel goes to the object under the last known pointer position. A flipped device has
      // its sign turned back, so a wheelY of 1 is sent as -1.
      dispatchMouse(MouseEvent::MOUSE_WHEEL, e.flipped ? -e.wheelY : e.wheelY);
      break;
    case T::MouseLeave:
      // The pointer position is kept: mouseX / mouseY read the last one.
      if (over()) {
        rt::Ref<DisplayObject> old(over());
        // With nothing under the pointer any more, the next move or button event sends a fresh
        // "mouseOver", even for the same object.
        setOver(nullptr);
        auto out = rt::New<MouseEvent>(MouseEvent::MOUSE_OUT, true, false);
        out->stageX = pointerX_, out->stageY = pointerY_;
        old->dispatchEvent(out);
      }
      dispatchSimple(Event::MOUSE_LEAVE);
      break;
    case T::FocusGained:
      dispatchSimple(Event::ACTIVATE);
      break;
    case T::FocusLost:
      dispatchSimple(Event::DEACTIVATE);
      break;
    case T::Resized:
      resizeTo(e.width, e.height);
      break;
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp: {
      const char* type = e.type == T::TouchDown   ? TouchEvent::TOUCH_BEGIN
                         : e.type == T::TouchMove ? TouchEvent::TOUCH_MOVE
                                                  : TouchEvent::TOUCH_END;
      // Touches skip the hit test and leave the pointer position and button state alone.
      dispatchEvent(rt::New<TouchEvent>(type, true, false, e.touchId, e.x, e.y));
      break;
    }
    // Entering sends nothing by itself; "mouseOver" follows with the next move or button event.
    case T::MouseEnter:
    case T::Quit:
      break;
  }
}

// Registers a text constant under its own C++ name: TOP_LEFT of StageAlign becomes a getter
// "TOP_LEFT" that returns "topLeft".
#define GX_TEXT_CONSTANT(Class_, Name_) staticGetter(#Name_, [] { return std::string(Class_::Name_); })

GX_DEFINE_CLASS(StageScaleMode, "stagekit.display.StageScaleMode") {
  c.GX_TEXT_CONSTANT(StageScaleMode, EXACT_FIT)
      .GX_TEXT_CONSTANT(StageScaleMode, NO_BORDER)
      .GX_TEXT_CONSTANT(StageScaleMode, NO_SCALE)
      .GX_TEXT_CONSTANT(StageScaleMode, SHOW_ALL);
}

GX_DEFINE_CLASS(StageAlign, "stagekit.display.StageAlign") { c.GX_TEXT_CONSTANT(StageAlign, TOP_LEFT); }

GX_DEFINE_CLASS(StageDisplayState, "stagekit.display.StageDisplayState") {
  c.GX_TEXT_CONSTANT(StageDisplayState, NORMAL)
      .GX_TEXT_CONSTANT(StageDisplayState, FULL_SCREEN)
      .GX_TEXT_CONSTANT(StageDisplayState, FULL_SCREEN_INTERACTIVE);
}

GX_DEFINE_CLASS(Stage, "stagekit.display.Stage") {
  c.field("scaleMode", &Stage::scaleMode)
      .field("align", &Stage::align)
      .field("window", &Stage::window)
      .property("stageWidth", &Stage::get_stageWidth)
      .property("stageHeight", &Stage::get_stageHeight)
      .property("frameRate", &Stage::get_frameRate, &Stage::set_frameRate)
      .property("displayState", &Stage::get_displayState, &Stage::set_displayState);
}

}  // namespace platform
