/*
 * Builds a debugger window out of stretched bitmaps and drives its dragging, resizing and saved
 * visibility. construct makes the parts and then waits for a frame on which there is a stage,
 * where init hooks the mouse. Mouse moves keep the hover flags up to date or carry on a running
 * drag, mouse down turns a hover flag into a drag or a resize, and mouse up ends both. updateSize
 * brings _width and _height to the parts, and bound keeps the position within the limits. A window
 * without a close button reads and writes its visibility in the saved list at the index _id.
 */
#include "engine/debug/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxSave.h"
#include "platform/display/Event.h"
#include "platform/display/InputEvents.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace gx {

int32_t Window::WINDOW_AMOUNT = 0;

namespace {

const char* const kWindowSettings = "windowSettings";
constexpr int32_t kInitialEntries = 10;

// Lower limit first, upper limit second: the maximum wins when they cross.
double clampLowThenHigh(double v, double low, double high) {
  // With v = 20, low = 50 and high = 30, v is first raised to 50 and then cut to 30.
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

// The save's data object, or null while the save is not bound.
rt::Record* saveData() { return GxG::save ? GxG::save->data.get() : nullptr; }

// Null has two causes, no bound save or no list under the key. Callers therefore check saveData
// first and take a null after that as a list still to be made.
rt::Array* savedList() {
  rt::Record* data = saveData();
  return data ? data->get(kWindowSettings).as<rt::Array>() : nullptr;
}

void flushSave() {
  if (GxG::save) GxG::save->flush();
}

}  // namespace

// The limits must be set before updateSize, which returns early while minSize or maxSize is null,
// and the parts must exist before it as well.
void Window::construct(const std::string& title, const rt::Ref<platform::BitmapData>& icon, double width,
                       double height, bool resizable, const rt::Ref<platform::Rectangle>& bounds, bool closable,
                       bool alwaysOnTop) {
  platform::Sprite::construct();
  minSize = rt::New<platform::Point>(50, 30);
  // The sign is dropped, so a width of -120 gives 120.
  _width = rt::toInt32(std::fabs(width));
  _height = rt::toInt32(std::fabs(height));
  updateBounds(bounds);
  _drag = rt::New<platform::Point>();
  _alwaysOnTop = alwaysOnTop;
  _resizable = resizable;
  _closable = closable;

  // These parts are one pixel wide, so updateSize can use the wanted width in pixels directly as
  // the scale: scaleX = 200 makes a part 200 wide.
  _shadow = filledBitmap(1, 2, 0xFF000000u);
  _background = filledBitmap(1, 1, BG_COLOR);
  _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
  _background->y = _header->get_height();

  _title = DebuggerUtil::createTextField(2, -1);
  _title->set_alpha(HEADER_ALPHA);
  _title->set_text(title);

  // Later children are drawn over earlier ones, so the title has to follow the header.
  addChild(_shadow);
  addChild(_background);
  addChild(_header);
  addChild(_title);

  // The icon pushes the title to the right: at x = 5 and 16 wide, it puts the title at 23.
  if (icon) {
    _icon = rt::New<platform::Bitmap>(icon);
    _icon->x = 5;
    _icon->y = 2;
    _icon->set_alpha(HEADER_ALPHA);
    _title->x = _icon->x + _icon->get_width() + 2;
    addChild(_icon);
  }
  if (_resizable) {
    _handle = rt::New<platform::Bitmap>(rt::New<GraphicWindowHandle>(0, 0));
    addChild(_handle);
  }
  if (_closable) {
    // The button is the window's own child: it does not keep the window alive.
    _closeButton = rt::New<GxSystemButton>(rt::New<GraphicCloseButton>(0, 0), rt::bindWeak(this, &Window::close));
    _closeButton->set_alpha(HEADER_ALPHA);
    addChild(_closeButton);
  } else {
    // The id is taken before the count goes up, so the first such window gets 0. loadSaveData
    // needs it in place to pick the right entry.
    _id = WINDOW_AMOUNT;
    loadSaveData();
    WINDOW_AMOUNT = rt::wrapAdd(WINDOW_AMOUNT, 1);
  }

  // With both sizes 0 the layout is skipped, and the parts keep their built size until resize is
  // called. With just one of them 0, that one is raised to its minimum: 200 by 0 becomes 200 by 30
  // when no bounds are given.
  if (_width != 0 || _height != 0) updateSize();
  bound();
  addEventListener(platform::Event::ENTER_FRAME, rt::bindWeak(this, &Window::init));
}

// A close button that is still referenced elsewhere must not keep a handler meant for a window
// that is gone.
Window::~Window() {
  removeStageListeners();
  if (_closeButton) _closeButton->upHandler = nullptr;
}

// Runs on every frame until the window is on a stage, then takes itself off, so the mouse
// listeners are added once. The removal passes a newly made binding and so relies on it matching
// the one construct added.
void Window::init(const rt::Value&) {
  platform::Stage* stage = get_stage();
  if (!stage) return;
  removeEventListener(platform::Event::ENTER_FRAME, rt::bindWeak(this, &Window::init));
  _listenStage = rt::Ref<platform::Stage>(stage);
  _listenStage->addEventListener(platform::MouseEvent::MOUSE_MOVE, rt::bindWeak(this, &Window::onMouseMove));
  _listenStage->addEventListener(platform::MouseEvent::MOUSE_UP, rt::bindWeak(this, &Window::onMouseUp));
  addEventListener(platform::MouseEvent::MOUSE_DOWN, rt::bindWeak(this, &Window::onMouseDown));
}

// Works at any point of the window's life: before init there is just the frame listener to take
// off, and after a first call the null _listenStage ends a second one early. The destructor
// depends on this when destroy has already run.
void Window::removeStageListeners() {
  removeEventListener(platform::Event::ENTER_FRAME, rt::bindWeak(this, &Window::init));
  removeEventListener(platform::MouseEvent::MOUSE_DOWN, rt::bindWeak(this, &Window::onMouseDown));
  if (!_listenStage) return;
  _listenStage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, rt::bindWeak(this, &Window::onMouseMove));
  _listenStage->removeEventListener(platform::MouseEvent::MOUSE_UP, rt::bindWeak(this, &Window::onMouseUp));
  _listenStage = nullptr;
}

// Clearing minSize and maxSize first makes updateSize return early from here on. Each exchange
// empties the field before the child is removed, so code running during the removal already finds
// the part gone.
void Window::destroy() {
  minSize = nullptr;
  maxSize = nullptr;
  _bounds = nullptr;
  rt::Ref<platform::DisplayObjectContainer> self(this);
  for (rt::Ref<platform::Bitmap>* part : {&_shadow, &_background, &_header})
    (void)GxDestroyUtil::removeChild(self, std::exchange(*part, nullptr));
  (void)GxDestroyUtil::removeChild(self, std::exchange(_title, nullptr));
  (void)GxDestroyUtil::removeChild(self, std::exchange(_handle, nullptr));
  // A null _drag is what makes later mouse moves and presses return without touching the parts.
  _drag = nullptr;
  _closeButton = GxDestroyUtil::destroy(_closeButton);
  removeStageListeners();
}

// Only the size is limited here. The upper left corner stays where it is, as bound is not called.
void Window::resize(double width, double height) {
  _width = rt::toInt32(std::fabs(width));
  _height = rt::toInt32(std::fabs(height));
  updateSize();
}

void Window::reposition(double newX, double newY) {
  x = newX;
  y = newY;
  bound();
}

// The rectangle is kept by reference but its size is copied into maxSize. A later change to the
// same rectangle therefore reaches bound at once, while maxSize keeps the old figures until this
// is called again. Without bounds the maximum lies near the largest double, which is no limit in
// practice.
void Window::updateBounds(const rt::Ref<platform::Rectangle>& bounds) {
  _bounds = bounds;
  maxSize = bounds ? rt::New<platform::Point>(bounds->width, bounds->height) : rt::New<platform::Point>(1.79e308, 1.79e308);
}

void Window::updateSize() {
  if (!minSize || !maxSize || !_header) return;  // destroyed
  _width = rt::toInt32(clampLowThenHigh(_width, minSize->x, maxSize->x));
  _height = rt::toInt32(clampLowThenHigh(_height, minSize->y, maxSize->y));
  _header->scaleX = _width;
  _background->scaleX = _width;
  // The body is one pixel high and starts below the header, so its scale is the remaining height:
  // a window 100 high with a 15 high header gives 85.
  _background->scaleY = _height - _header->get_height();
  _shadow->scaleX = _width;
  // The shadow lies below the lower edge, outside the height that _height counts.
  _shadow->y = _height;
  _title->set_width(_width - 4);
  if (_resizable && _handle) {
    _handle->x = _width - _handle->get_width();
    _handle->y = _height - _handle->get_height();
  }
  if (_closeButton) {
    _closeButton->x = _width - _closeButton->get_width() - 3;
    _closeButton->y = 3;
  }
}

// The window's own size is taken off the far limits so that all of it stays inside: with bounds
// from 0 to 800 and a width of 200, x ends between 0 and 600.
void Window::bound() {
  if (!_bounds) return;
  x = clampLowThenHigh(x, _bounds->x, _bounds->x + _bounds->width - _width);
  y = clampLowThenHigh(y, _bounds->y, _bounds->y + _bounds->height - _height);
}

void Window::onMouseMove(const rt::Value&) {
  const double mx = std::max(0.0, get_mouseX());
  const double my = std::max(0.0, get_mouseY());
  platform::DisplayObjectContainer* parent = get_parent();
  // Without a visible parent, or after destroy, the hover flags are cleared so that the next press
  // cannot start a drag.
  if (!parent || !parent->visible || !_drag || !_header) {
    _overHeader = _overHandle = false;
    return;
  }
  // The position comes from the parent's mouse coordinates because the window's own shift as it
  // moves. Grabbed at 30 with the pointer at 130 in the parent, the window goes to x = 100. The
  // flag is held on even if bound stops the window and the pointer runs ahead.
  if (_dragging) {
    _overHeader = true;
    x = parent->get_mouseX() - _drag->x;
    y = parent->get_mouseY() - _drag->y;
    bound();
  } else if (_resizing) {
    _overHandle = true;
    resize(mx - _drag->x, my - _drag->y);
  } else if (mx <= _width && my <= _height) {
    _overHeader = mx <= _header->get_width() && my <= _header->get_height();
    if (_resizable && _handle)
      _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
  } else {
    _overHeader = _overHandle = false;
  }
}

// Relies on the hover flags left by the last mouse move and does no hit test of its own. The
// header is asked first, so it wins where both flags are set.
void Window::onMouseDown(const rt::Value&) {
  if (!_drag) return;
  if (_overHeader) {
    if (_alwaysOnTop) putOnTop();
    _dragging = true;
    // Keeps the grab point inside the window, which onMouseMove subtracts to hold that point under
    // the pointer.
    _drag->setTo(get_mouseX(), get_mouseY());
  } else if (_overHandle) {
    if (_alwaysOnTop) putOnTop();
    _resizing = true;
    _drag->setTo(_width - get_mouseX(), _height - get_mouseY());
  }
}

// Heard on the stage, so a release outside the window ends the drag too.
void Window::onMouseUp(const rt::Value&) { _dragging = _resizing = false; }

// A closable window is not saved: it never takes an id, so its _id of 0 would overwrite the entry
// of the first numbered window. The toggle button is set to the opposite of the visibility.
void Window::setVisible(bool value) {
  visible = value;
  if (!_closable) {
    writeSaveEntry(value);
    flushSave();
  }
  if (toggleButton) toggleButton->set_toggled(!value);
  if (value && _alwaysOnTop && get_parent()) putOnTop();
}

// For id 12 and a list of ten, false is pushed until there are 13 entries, and then entry 12 is
// set. The entries added on the way read as hidden for the windows that own them.
void Window::writeSaveEntry(bool value) {
  if (!saveData()) return;
  if (!savedList()) initSaveData();
  rt::Array* list = savedList();
  while (list->length() <= _id) list->push(false);
  list->set(_id, value);
}

void Window::toggleVisible() { setVisible(!visible); }

// Adding a child that is already there moves it to the end of the parent's list, which draws it
// over its siblings.
void Window::putOnTop() {
  if (platform::DisplayObjectContainer* parent = get_parent()) parent->addChild(rt::Ref<platform::DisplayObject>(this));
}

void Window::initSaveData() {
  rt::Record* data = saveData();
  if (!data) return;
  data->set(kWindowSettings, rt::Value(rt::newArray(std::vector<rt::Value>(kInitialEntries, rt::Value(true)))));
  flushSave();
}

// Without a bound save the visibility stays as it was. With a fresh list of ten, ids 0 to 9 start
// visible and id 10 starts hidden. The field is set directly rather than through setVisible, so
// loading writes nothing back for this window.
void Window::loadSaveData() {
  if (!saveData()) return;
  if (!savedList()) initSaveData();
  const rt::Value entry = savedList()->get(_id);
  visible = entry.isBool() && entry.asBool();
}

GX_DEFINE_CLASS(Window, "gx.system.debug.Window") {
  c.field("minSize", &Window::minSize)
      .field("maxSize", &Window::maxSize)
      .field("toggleButton", &Window::toggleButton)
      .field("_width", &Window::_width)
      .field("_height", &Window::_height)
      .field("_bounds", &Window::_bounds)
      .field("_background", &Window::_background)
      .field("_header", &Window::_header)
      .field("_shadow", &Window::_shadow)
      .field("_title", &Window::_title)
      .field("_handle", &Window::_handle)
      .field("_icon", &Window::_icon)
      .field("_closeButton", &Window::_closeButton)
      .field("_overHeader", &Window::_overHeader)
      .field("_overHandle", &Window::_overHandle)
      .field("_drag", &Window::_drag)
      .field("_dragging", &Window::_dragging)
      .field("_resizing", &Window::_resizing)
      .field("_resizable", &Window::_resizable)
      .field("_closable", &Window::_closable)
      .field("_alwaysOnTop", &Window::_alwaysOnTop)
      .field("_id", &Window::_id)
      .staticField("WINDOW_AMOUNT", &Window::WINDOW_AMOUNT)
      .method("init", &Window::init)
      .method("destroy", &Window::destroy)
      .method("close", &Window::close)
      .method("resize", &Window::resize)
      .method("reposition", &Window::reposition)
      .method("updateBounds", &Window::updateBounds)
      .method("setVisible", &Window::setVisible)
      .method("toggleVisible", &Window::toggleVisible)
      .method("putOnTop", &Window::putOnTop)
      .method("loadSaveData", &Window::loadSaveData)
      .method("initSaveData", &Window::initSaveData)
      .method("update", &Window::update)
      .method("bound", &Window::bound)
      .method("updateSize", &Window::updateSize)
      .method("onMouseMove", &Window::onMouseMove)
      .method("onMouseDown", &Window::onMouseDown)
      .method("onMouseUp", &Window::onMouseUp);
  describeWindowConstructor(c);
}

}  // namespace gx
