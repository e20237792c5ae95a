/*
 * Tracks the mouse for the game and decides which cursor is on screen. Stage events change the
 * buttons and the wheel as they arrive; update then takes the game's mouse position, moves the
 * cursor container there and advances the buttons. The visible and useSystemCursor setters switch
 * between the container and the system cursor, and load puts a bitmap into the container. record
 * and playback exchange snapshots of position, left button and wheel, sharing the last left button
 * state. destroy, or failing that the destructor, takes the stage listeners off.
 */
#include "engine/input/GxMouse.h"

#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/util/GxDestroyUtil.h"
#include "platform/assets/Assets.h"
#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/Image.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"

namespace gx {

const char* const GraphicCursor::resourceName = "__ASSET__:bitmap_gx_input_mouse__GxMouse_GraphicCursor";

// Starts as an empty 0 x 0 bitmap and takes its size from the decoded image; if the resource is
// not found it stays empty.
void GraphicCursor::construct(int32_t, int32_t, bool transparent, int32_t fillColor) {
  platform::BitmapData::construct(0, 0, transparent, fillColor);
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    fromImage(platform::Image::fromMemory(r->data, r->size));
}

// The eight stage listeners, by event type and handler.
template <class F>
void GxMouse::eachListener(F f) {
  using platform::MouseEvent;
  // Adding and removing both go through this list, so they cover the same events. Each call binds
  // anew, so removal relies on two bindings of one object and method matching. The three buttons
  // must exist whenever this runs.
  f(MouseEvent::MOUSE_DOWN, rt::bindWeak(_leftButton.get(), &GxMouseButton::onDown));
  f(MouseEvent::MOUSE_UP, rt::bindWeak(_leftButton.get(), &GxMouseButton::onUp));
  f(MouseEvent::MIDDLE_MOUSE_DOWN, rt::bindWeak(_middleButton.get(), &GxMouseButton::onDown));
  f(MouseEvent::MIDDLE_MOUSE_UP, rt::bindWeak(_middleButton.get(), &GxMouseButton::onUp));
  f(MouseEvent::RIGHT_MOUSE_DOWN, rt::bindWeak(_rightButton.get(), &GxMouseButton::onDown));
  f(MouseEvent::RIGHT_MOUSE_UP, rt::bindWeak(_rightButton.get(), &GxMouseButton::onUp));
  f(platform::Event::MOUSE_LEAVE, rt::bindWeak(this, &GxMouse::onMouseLeave));
  f(MouseEvent::MOUSE_WHEEL, rt::bindWeak(this, &GxMouse::onMouseWheel));
}

void GxMouse::construct(rt::Ref<platform::DisplayObjectContainer> container) {
  GxPointer::construct();
  enabled = true;
  visible = true;
  useSystemCursor = false;
  _visibleWhenFocusLost = true;
  _lastLeftButtonState = GxInputStatus::RELEASED;
  cursorContainer = std::move(container);
  if (cursorContainer) {
    // The cursor image sits under the pointer; without these two flags it could become the target
    // of mouse events meant for what lies beneath it.
    cursorContainer->mouseChildren = false;
    cursorContainer->mouseEnabled = false;
  }
  _leftButton = rt::New<GxMouseButton>(GxMouseButton::LEFT);
  _stage = platform::Lib::get_stage();
  _middleButton = rt::New<GxMouseButton>(GxMouseButton::MIDDLE);
  _rightButton = rt::New<GxMouseButton>(GxMouseButton::RIGHT);
  // Comes after the stage and all three buttons are set, because eachListener binds to the
  // buttons.
  if (_stage) eachListener([&](const char* type, const rt::Ref<rt::Function>& l) { _stage->addEventListener(type, l); });
  // The signal holds the mouse through the listener; a second binding of
  // the method finds it for removal.
  if (GxG::signals) GxG::signals->postGameStart->add(rt::bind(this, &GxMouse::onGameStart));
  platform::Mouse::hide();
}

// After destroy the stage is null and nothing is left to remove. The button tests cover a mouse
// whose construct did not finish.
GxMouse::~GxMouse() {
  if (_stage && _leftButton && _middleButton && _rightButton)
    eachListener([&](const char* type, const rt::Ref<rt::Function>& l) { _stage->removeEventListener(type, l); });
}

void GxMouse::update() {
  // Saved before the position changes, since get_justMoved compares x and y with these: a move
  // from 100 to 103 leaves _prevX at 100 for the whole step.
  _prevX = x;
  _prevY = y;
  double mouseX = GxG::game ? GxG::game->get_mouseX() : 0;
  double mouseY = GxG::game ? GxG::game->get_mouseY() : 0;
  setGlobalScreenPositionUnsafe(mouseX, mouseY);
  if (visible && cursorContainer) {
    // Unscaled: the cursor image keeps its own size whatever the window scale.
    cursorContainer->x = mouseX;
    cursorContainer->y = mouseY;
  }
  for (GxMouseButton* b : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
    if (b) b->update();
  // The flag lets a wheel amount outlive one update. A delta of 3 arriving between updates 1 and 2
  // still reads 3 after update 2, which clears the flag, and 0 after update 3.
  if (!_wheelUsed) wheel = 0;
  _wheelUsed = false;
}

void GxMouse::reset() {
  for (GxMouseButton* b : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
    if (b) b->reset();
}

void GxMouse::onFocus() {
  reset();
  // Assigning the same value reapplies it to the platform cursor. set_visible must come second:
  // with useSystemCursor true and a saved visibility of false, this line shows the system cursor
  // and the next hides it again.
  set_useSystemCursor(useSystemCursor);
  // The loss itself set visible to false, so after a loss the saved value is the one to restore;
  // without a loss the current value stands.
  set_visible(_focusLost ? _visibleWhenFocusLost : visible);
  _focusLost = false;
}

void GxMouse::onFocusLost() {
  // A second loss without a gain between keeps the first one's visibility.
  if (!_focusLost) _visibleWhenFocusLost = visible;
  _focusLost = true;
  if (visible) set_visible(false);
  // Must follow set_visible(false), which hides the system cursor too; outside the game the user
  // needs it back.
  platform::Mouse::show();
}

// Not a no-op: the setter runs showCursor or hideCursor, which brings the display in line with the
// flag and loads the default image if one is needed.
void GxMouse::onGameStart() { set_visible(visible); }

void GxMouse::onMouseWheel(const rt::Ref<platform::MouseEvent>& event) {
  if (!enabled || !event) return;
  _wheelUsed = true;
  wheel = event->delta;
}

void GxMouse::onMouseLeave(const rt::Value&) {
  if (_rightButton) _rightButton->onUp();
  if (_middleButton) _middleButton->onUp();
}

// The field changes after the cursor call, which works because neither showCursor nor hideCursor
// reads visible.
bool GxMouse::set_visible(bool value) {
  if (value) showCursor();
  else hideCursor();
  return visible = value;
}

bool GxMouse::set_useSystemCursor(bool value) {
  if (value) showSystemCursor();
  else hideSystemCursor();
  return useSystemCursor = value;
}

void GxMouse::showCursor() {
  if (useSystemCursor) {
    platform::Mouse::show();
    return;
  }
  // Loads the image at first need, so a game that stays on the system cursor does not load one
  // here.
  if (!_cursor) load();
  if (cursorContainer) cursorContainer->visible = true;
  platform::Mouse::hide();
}

void GxMouse::hideCursor() {
  if (cursorContainer) cursorContainer->visible = false;
  platform::Mouse::hide();
}

void GxMouse::showSystemCursor() {
  if (cursorContainer) cursorContainer->visible = false;
  platform::Mouse::show();
}

void GxMouse::hideSystemCursor() {
  platform::Mouse::hide();
  if (visible && cursorContainer) cursorContainer->visible = true;
}

namespace {

rt::Ref<platform::Bitmap> defaultCursor() { return rt::New<platform::Bitmap>(rt::New<GraphicCursor>(0, 0, true, -1)); }

// Every branch yields a bitmap, so load can use the result without a null test. The order matters:
// classes are recognised before instances and strings.
rt::Ref<platform::Bitmap> cursorFrom(const rt::Value& graphic) {
  if (graphic.isNull()) return defaultCursor();
  // The kind test separates a class from an object made from one; a BitmapData instance fails it
  // and reaches its own branch below.
  if (rt::getClassName(graphic) != "" && graphic.asObject() &&
      graphic.asObject()->kind() == rt::ObjectKind::ClassValue) {
    // A class: its instance, which must be a display-list bitmap.
    rt::Value made = rt::createInstance(graphic, {});
    if (auto* bitmap = made.as<platform::Bitmap>()) return rt::Ref<platform::Bitmap>(bitmap);
    if (auto* data = made.as<platform::BitmapData>())
      return rt::New<platform::Bitmap>(rt::Ref<platform::BitmapData>(data));
    return defaultCursor();
  }
  if (auto* data = graphic.as<platform::BitmapData>())
    return rt::New<platform::Bitmap>(rt::Ref<platform::BitmapData>(data), "auto", false);
  if (graphic.isString()) {
    const std::string& id = graphic.asString();
    if (platform::Assets::exists(id)) return rt::New<platform::Bitmap>(platform::Assets::getBitmapData(id, false));
    // An unknown asset id gives a blank bitmap, not the default cursor.
    return rt::New<platform::Bitmap>();
  }
  return defaultCursor();
}

}  // namespace

// Removes the previous image first, so the container does not collect cursors. The offsets are in
// container units and are not multiplied by scale: at scale 2 with offsets of -8, image pixel (4,
// 4) lies under the pointer. Without a container the bitmap is only kept in _cursor.
void GxMouse::load(const rt::Value& graphic, double scale, int32_t xOffset, int32_t yOffset) {
  if (_cursor) GxDestroyUtil::removeChild(cursorContainer, _cursor);
  _cursor = cursorFrom(graphic);
  _cursor->x = xOffset;
  _cursor->y = yOffset;
  _cursor->scaleX = scale;
  _cursor->scaleY = scale;
  if (cursorContainer) cursorContainer->addChild(_cursor);
}

void GxMouse::unload() {
  if (!_cursor) return;
  // While the container is showing, the custom image is replaced by the default one, so the player
  // is not left without a cursor. Otherwise _cursor becomes null and the next showCursor that
  // needs an image loads it.
  if (cursorContainer && cursorContainer->visible) {
    load();
    return;
  }
  GxDestroyUtil::removeChild(cursorContainer, _cursor);
  _cursor = nullptr;
}

rt::Ref<MouseRecord> GxMouse::record() {
  int32_t button = _leftButton ? _leftButton->current : GxInputStatus::RELEASED;
  // The wheel's return to zero counts as a change: with the mouse still, wheel values 0, 2, 0 give
  // none, a record with 2 and a record with 0.
  if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == button && _lastWheel == wheel)
    return nullptr;
  _lastX = _globalScreenX;
  _lastY = _globalScreenY;
  _lastLeftButtonState = button;
  _lastWheel = wheel;
  return rt::New<MouseRecord>(_lastX, _lastY, _lastLeftButtonState, _lastWheel);
}

void GxMouse::playback(const rt::Ref<MouseRecord>& record) {
  if (!record) return;
  // Reads the previous state before it is overwritten below. PRESSED followed by JUST_RELEASED
  // sends one mouse-up; a RELEASED record after that sends none, because the last state is no
  // longer down.
  bool wasDown = _lastLeftButtonState == GxInputStatus::PRESSED || _lastLeftButtonState == GxInputStatus::JUST_PRESSED;
  bool nowUp = record->button == GxInputStatus::RELEASED || record->button == GxInputStatus::JUST_RELEASED;
  if (wasDown && nowUp && _stage)
    _stage->dispatchEvent(
        rt::New<platform::MouseEvent>(platform::MouseEvent::MOUSE_UP, true, false, record->x, record->y));
  // Set after the dispatch, because the left button itself listens for that mouse-up and changes
  // its state; the recorded state must win.
  if (_leftButton) _leftButton->current = record->button;
  _lastLeftButtonState = record->button;
  wheel = record->wheel;
  _globalScreenX = record->x;
  _globalScreenY = record->y;
  updatePositions();
}

void GxMouse::destroy() {
  if (_stage) {
    // Runs while the buttons still exist, since the bindings are made from them. Clearing the
    // stage afterwards keeps the destructor from repeating the removal.
    eachListener([&](const char* type, const rt::Ref<rt::Function>& l) { _stage->removeEventListener(type, l); });
    _stage = nullptr;
  }
  cursorContainer = nullptr;
  _cursor = nullptr;
  _leftButton = GxDestroyUtil::destroy(_leftButton);
  _middleButton = GxDestroyUtil::destroy(_middleButton);
  _rightButton = GxDestroyUtil::destroy(_rightButton);
  if (_cursorBitmapData) _cursorBitmapData->dispose();
  _cursorBitmapData = nullptr;
  // The signal's listener holds the mouse, so without this removal it would stay alive after
  // destroy.
  if (GxG::signals) GxG::signals->postGameStart->remove(rt::bind(this, &GxMouse::onGameStart));
}

GX_DEFINE_CLASS(GraphicCursor, "gx.input.mouse._GxMouse.GraphicCursor") {
  // These defaults repeat those of construct in the header; keep the two in step.
  c.staticGetter("resourceName", [] { return std::string(GraphicCursor::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

GX_DEFINE_CLASS(GxMouse, "gx.input.mouse.GxMouse") {
  // visible and useSystemCursor are registered with their setters, so a write through reflection
  // also updates the cursor; assigning the C++ field directly does not. The defaults given for
  // load mirror its declaration.
  c.implements<IGxInputManager>()
      .field("enabled", &GxMouse::enabled)
      .field("wheel", &GxMouse::wheel)
      .field("cursorContainer", &GxMouse::cursorContainer)
      .field("visible", &GxMouse::visible, &GxMouse::set_visible)
      .field("useSystemCursor", &GxMouse::useSystemCursor, &GxMouse::set_useSystemCursor)
      .field("_leftButton", &GxMouse::_leftButton)
      .field("_middleButton", &GxMouse::_middleButton)
      .field("_rightButton", &GxMouse::_rightButton)
      .field("_cursor", &GxMouse::_cursor)
      .field("_cursorBitmapData", &GxMouse::_cursorBitmapData)
      .field("_wheelUsed", &GxMouse::_wheelUsed)
      .field("_visibleWhenFocusLost", &GxMouse::_visibleWhenFocusLost)
      .field("_lastX", &GxMouse::_lastX)
      .field("_lastY", &GxMouse::_lastY)
      .field("_lastWheel", &GxMouse::_lastWheel)
      .field("_lastLeftButtonState", &GxMouse::_lastLeftButtonState)
      .field("_prevX", &GxMouse::_prevX)
      .field("_prevY", &GxMouse::_prevY)
      .field("_stage", &GxMouse::_stage)
      .property("justMoved", &GxMouse::get_justMoved)
      .property("pressed", &GxMouse::get_pressed)
      .property("pressedMiddle", &GxMouse::get_pressedMiddle)
      .property("pressedRight", &GxMouse::get_pressedRight)
      .property("justPressed", &GxMouse::get_justPressed)
      .property("justPressedMiddle", &GxMouse::get_justPressedMiddle)
      .property("justPressedRight", &GxMouse::get_justPressedRight)
      .property("justReleased", &GxMouse::get_justReleased)
      .property("justReleasedMiddle", &GxMouse::get_justReleasedMiddle)
      .property("justReleasedRight", &GxMouse::get_justReleasedRight)
      .property("justPressedTimeInTicks", &GxMouse::get_justPressedTimeInTicks)
      .property("justPressedTimeInTicksMiddle", &GxMouse::get_justPressedTimeInTicksMiddle)
      .property("justPressedTimeInTicksRight", &GxMouse::get_justPressedTimeInTicksRight)
      .method("update", &GxMouse::update)
      .method("reset", &GxMouse::reset)
      .method("onFocus", &GxMouse::onFocus)
      .method("onFocusLost", &GxMouse::onFocusLost)
      .method("onGameStart", &GxMouse::onGameStart)
      .method("onMouseWheel", &GxMouse::onMouseWheel)
      .method("onMouseLeave", &GxMouse::onMouseLeave)
      .method("set_visible", &GxMouse::set_visible)
      .method("set_useSystemCursor", &GxMouse::set_useSystemCursor)
      .method("showCursor", &GxMouse::showCursor)
      .method("hideCursor", &GxMouse::hideCursor)
      .method("showSystemCursor", &GxMouse::showSystemCursor)
      .method("hideSystemCursor", &GxMouse::hideSystemCursor)
      .method("load", &GxMouse::load, {rt::Value(), 1.0, 0, 0})
      .method("unload", &GxMouse::unload)
      .method("record", &GxMouse::record)
      .method("playback", &GxMouse::playback)
      .method("destroy", &GxMouse::destroy)
      .constructor<rt::Ref<platform::DisplayObjectContainer>>();
}

}  // namespace gx
