/*
 * Feeds stage mouse and keyboard events into flags and maps that the tools poll, and decides which
 * tool and which cursor are in use. Listeners record state between frames; update then refreshes
 * the cursor, runs the tools, advances the turn counter and clears the one-update pointer flags,
 * while postDraw lets the tools and the selection outline draw. Both do nothing unless isActive
 * holds. setActiveTool is the one place where activeTool changes, and it also switches the cursor
 * and the engine mouse. The listeners added in construct come off through removeListeners, called
 * by destroy and again by the destructor.
 */
#include "engine/debug/interaction/Interaction.h"

#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/GxDebugger.h"
#include "engine/input/GxMouse.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/util/GxDestroyUtil.h"
#include "platform/display/InputEvents.h"
#include "runtime/Reflect.h"

namespace gx {

// Gives tools() something to refer to once destroy has reset the list, so loops over it simply run
// zero times.
const std::vector<rt::Ref<Tool>> Interaction::kNoTools;

namespace {

const char* const kSelectionMembers = "members";

// May be null, so callers test the result before use.
GxMouse* engineMouse() { return GxG::mouse.get(); }

void setMouseUseSystemCursor(bool value) {
  if (GxMouse* mouse = engineMouse()) mouse->set_useSystemCursor(value);
}

// Strict: rectangles that only touch do not overlap.
bool overlapsStrictly(const GxRect& a, const GxRect& b) {
  // With a at x 0 and width 10, b at x 10 fails because 10 < 10 is false. An area of zero size
  // still counts when it lies strictly inside the other: for b at x 5 and width 0, both 0 < 5 and
  // 5 < 10 hold.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// The five stage listeners. They bind the window weakly: the stage must not
// keep it alive; the destructor takes them off when destroy has not.
template <class F>
void Interaction::eachStageListener(F f) {
  using platform::KeyboardEvent;
  using platform::MouseEvent;
  // Adding and removing both go through this one list, so a listener put here is also taken off.
  // Removal binds afresh and therefore counts on two weak bindings of the same object and method
  // matching.
  f(MouseEvent::MOUSE_MOVE, rt::bindWeak(this, &Interaction::updateMouse));
  f(MouseEvent::MOUSE_DOWN, rt::bindWeak(this, &Interaction::handleMouseClick));
  f(MouseEvent::MOUSE_UP, rt::bindWeak(this, &Interaction::handleMouseClick));
  f(KeyboardEvent::KEY_DOWN, rt::bindWeak(this, &Interaction::handleKeyEvent));
  f(KeyboardEvent::KEY_UP, rt::bindWeak(this, &Interaction::handleKeyEvent));
}

void Interaction::construct(const rt::Ref<platform::Sprite>& container) {
  _gxPointer = rt::New<GxPointer>();
  _debuggerInteraction = false;
  _keysUp.emplace();
  _keysDown.emplace();
  // Must not start at 1: keyJustPressed takes 0 as the release turn of a key without an entry, and
  // 1 - 0 would report such keys as just pressed. With 2 the difference is already past that.
  _turn = 2;
  _tools.emplace();
  pointerJustPressed = pointerJustReleased = pointerPressed = false;
  shouldDrawItemsSelection = true;
  gxPointer = rt::New<GxPoint>(0.0, 0.0);
  selectedItems = rt::New<GxTypedGroup<GxObject>>(0);

  Window::construct("Tools", rt::New<GraphicInteractive>(0, 0), 40, 25, false, nullptr, true);
  reposition(2, 100);

  _container = container;
  _customCursor = rt::New<platform::Sprite>();
  // The layer follows the pointer, so it must not become the target of the mouse events meant for
  // what lies beneath it.
  _customCursor->mouseEnabled = false;
  if (_container) _container->addChild(_customCursor);

  // Comes after the window base and the cursor layer are built: addTool adds buttons to the window
  // and resizes it, and registerCustomCursor ignores an image while there is no layer.
  addStandardTools();

  if (GxG::signals) GxG::signals->postDraw->add(rt::bindWeak(this, &Interaction::postDraw));
  if (GxG::debugger)
    GxG::debugger->visibilityChanged->add(rt::bindWeak(this, &Interaction::handleDebuggerVisibilityChanged));
  // Kept so that the listeners later come off the same stage they went on, whatever GxG reports by
  // then.
  _eventStage = GxG::get_stage();
  if (_eventStage)
    eachStageListener([this](const char* type, const rt::Ref<rt::Function>& l) { _eventStage->addEventListener(type, l); });
  if (_container) {
    _container->addEventListener(platform::MouseEvent::MOUSE_OVER, rt::bindWeak(this, &Interaction::handleMouseInDebugger));
    _container->addEventListener(platform::MouseEvent::MOUSE_OUT, rt::bindWeak(this, &Interaction::handleMouseInDebugger));
  }
  // The mouse state a restore gives back, until the debugger is first shown.
  saveSystemCursorInfo();
}

Interaction::~Interaction() { removeListeners(); }

void Interaction::removeListeners() {
  if (GxG::signals) GxG::signals->postDraw->remove(rt::bindWeak(this, &Interaction::postDraw));
  if (GxG::debugger)
    GxG::debugger->visibilityChanged->remove(rt::bindWeak(this, &Interaction::handleDebuggerVisibilityChanged));
  if (_eventStage)
    eachStageListener(
        [this](const char* type, const rt::Ref<rt::Function>& l) { _eventStage->removeEventListener(type, l); });
  // A second call, from the destructor after destroy, then skips the stage.
  _eventStage = nullptr;
  if (_container) {
    _container->removeEventListener(platform::MouseEvent::MOUSE_OVER,
                                    rt::bindWeak(this, &Interaction::handleMouseInDebugger));
    _container->removeEventListener(platform::MouseEvent::MOUSE_OUT,
                                    rt::bindWeak(this, &Interaction::handleMouseInDebugger));
  }
}

void Interaction::destroy() {
  removeListeners();
  if (_customCursor) {
    if (platform::DisplayObjectContainer* parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
    _customCursor = nullptr;
  }
  if (_tools) GxDestroyUtil::destroyArray(&*_tools);
  // Resetting the optionals, rather than just emptying them, is what the guards elsewhere test:
  // addTool, the key queries and the tool loops then do nothing.
  _tools.reset();
  if (selectedItems) selectedItems->clear();
  selectedItems = GxDestroyUtil::destroy(selectedItems);
  gxPointer = GxDestroyUtil::destroy(gxPointer);
  _keysDown.reset();
  _keysUp.reset();
}

void Interaction::addTool(const rt::Ref<Tool>& tool) {
  if (!tool || !_tools) return;
  tool->init(this);
  _tools->push_back(tool);
  if (!tool->button) return;
  // The new tool is already in the list, so n includes it. Buttons fill rows of two: n = 3 gives 2
  // rows and column 1 (1.5 truncated), so x = 10 and y = 40; n = 4 gives column 2 and x = 35 in
  // the same row. For n = 3 the window becomes 60 by 60. Tools without a button returned earlier
  // and take no place.
  const int32_t n = countToolsWithUIButton();
  const int32_t rows = rt::ceilToInt(n / 2.0);
  const int32_t column = rt::toInt32(double(n) / rows);
  tool->button->x = column * 25 - 15;
  tool->button->y = rows * 20;
  addChild(tool->button);
  resize(std::min(n, 2) * 25 + 10, rows * 25 + 10);
}

rt::Ref<Tool> Interaction::getTool(const rt::Value& toolClass) const {
  // The order of adding decides when several tools match, as a tool of a derived class also passes
  // the test.
  for (const rt::Ref<Tool>& tool : tools())
    if (rt::isOfType(rt::Value(tool), toolClass)) return tool;
  return nullptr;
}

int32_t Interaction::countToolsWithUIButton() const {
  int32_t n = 0;
  for (const rt::Ref<Tool>& tool : tools()) n += tool && tool->button ? 1 : 0;
  return n;
}

// Needs both the debugger overlay and this window to be shown; update, postDraw and the overlay
// hover handler depend on it.
bool Interaction::isActive() const { return GxG::debugger && GxG::debugger->visible && visible; }

// Passing the tool already in use switches it off, as passing null does. The old tool is
// deactivated first in either case. A button is toggled off while its tool is in use and on
// otherwise.
void Interaction::setActiveTool(const rt::Ref<Tool>& tool) {
  if (activeTool) {
    activeTool->deactivate();
    if (activeTool->button) activeTool->button->set_toggled(true);
  }
  if (tool == activeTool || !tool) {
    activeTool = nullptr;
    showSystemCursor();
  } else {
    // Stored before activate runs, because a tool may end itself from there by calling
    // setActiveTool(nullptr), as Eraser does. The nested call then finds this tool, deactivates it
    // and clears the field; back here, updateCustomCursors sees no active tool and picks the
    // system cursor.
    activeTool = tool;
    setMouseUseSystemCursor(false);
    if (_customCursor) _customCursor->visible = true;
    if (tool->button) tool->button->set_toggled(false);
    tool->activate();
    updateCustomCursors();
  }
  // The engine mouse is off while a tool is in use, so the game does not react to the same clicks.
  // Read last, once activeTool has settled.
  if (GxMouse* mouse = engineMouse()) mouse->enabled = !isInUse();
}

void Interaction::showSystemCursor() {
  setMouseUseSystemCursor(true);
  if (_customCursor) _customCursor->visible = false;
}

void Interaction::clearSelection() {
  if (selectedItems) selectedItems->clear();
}

void Interaction::findItemsWithinState(const rt::Ref<rt::Array>& items, const rt::Ref<GxState>& state,
                                       const rt::Ref<GxRect>& area) {
  // The parent state's hits are appended before those of its sub-state. The member list is fetched
  // by name through reflection.
  for (rt::Ref<GxState> s = state; s; s = s->subState)
    findItemsWithinArea(items, rt::Ref<rt::Array>(rt::field(rt::Value(s), kSelectionMembers).as<rt::Array>()), area);
}

void Interaction::findItemsWithinArea(const rt::Ref<rt::Array>& items, const rt::Ref<rt::Array>& members,
                                      const rt::Ref<GxRect>& area) {
  // A group whose member list is null ends here and adds nothing.
  if (!items || !members || !area) return;
  // Last drawn first; the length is read again at every step.
  for (int32_t i = members->length() - 1; i >= 0; --i) {
    rt::Ref<GxBasic> member(members->get(i).as<GxBasic>());
    // Applies to groups too: a hidden or non-existing group hides its whole subtree from the
    // search.
    if (!member || !member->visible || !member->exists) continue;
    if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(member)) {
      findItemsWithinArea(items, rt::Ref<rt::Array>(rt::field(rt::Value(group), kSelectionMembers).as<rt::Array>()),
                          area);
    } else if (auto* sprite = dynamic_cast<GxSprite*>(member.get())) {
      rt::Ref<GxRect> hitbox = sprite->getHitbox();
      // Computed before putWeak gives the rectangle up; the hitbox must not be read after that
      // call.
      const bool hit = overlapsStrictly(*hitbox, *area);
      hitbox->putWeak();
      if (hit) items->push(rt::Value(member));
    }
  }
}

void Interaction::drawItemsSelection() {
  rt::Ref<platform::Graphics> gfx = getDebugGraphics();
  if (!gfx || !selectedItems || !GxG::camera) return;
  selectedItems->walkMembers([&](GxObject& member) {
    if (!member.scrollFactor || !member.isOnScreen()) return;
    gfx->lineStyle(0.9, 0xFF0000);
    // Subtracting the camera scroll turns world positions into view positions: an object at x 120
    // with scroll 100 is outlined at 20.
    gfx->drawRect(member.x - GxG::camera->scroll->x, member.y - GxG::camera->scroll->y, member.get_width(),
                  member.get_height());
  });
}

bool Interaction::keyPressed(int32_t keyCode) const {
  if (!_keysDown) return false;
  auto found = _keysDown->find(keyCode);
  return found != _keysDown->end() && found->second;
}

bool Interaction::keyJustPressed(int32_t keyCode) const {
  if (!_keysUp) return false;
  auto found = _keysUp->find(keyCode);
  // A release stored at turn 7 gives 0 in the update that still runs at turn 7, 1 in the next one
  // (true) and 2 after that. The wrapping subtraction keeps the difference right when the counter
  // passes the int32 limit.
  return rt::wrapSub(_turn, found == _keysUp->end() ? 0 : found->second) == 1;
}

void Interaction::registerCustomCursor(const std::string& id, const rt::Ref<platform::BitmapData>& image) {
  if (!image || !_customCursor) return;
  auto cursorSprite = rt::New<platform::Sprite>();
  cursorSprite->visible = false;
  // updateCustomCursors finds the sprite by this name, so the id must equal the tool's name or its
  // cursorInUse value.
  cursorSprite->name = id;
  cursorSprite->addChild(rt::New<platform::Bitmap>(image));
  _customCursor->addChild(cursorSprite);
}

void Interaction::updateCustomCursors() {
  // The system cursor takes over with no active tool, over the debugger overlay, or for a tool
  // without a cursor of its own.
  if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
    setMouseUseSystemCursor(true);
    return;
  }
  // A tool can switch between several registered cursors by setting cursorInUse; while that is
  // empty, its name selects the cursor.
  const std::string& id = activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
  if (_customCursor)
    for (const rt::Ref<platform::DisplayObject>& child : _customCursor->children()) child->visible = child->name == id;
  if (GxMouse* mouse = engineMouse(); mouse && mouse->visible) mouse->set_visible(false);
}

// Pairs with restoreSystemCursor. Without an engine mouse the earlier values stay.
void Interaction::saveSystemCursorInfo() {
  if (GxMouse* mouse = engineMouse()) {
    _wasMouseVisible = mouse->visible;
    _wasUsingSystemCursor = mouse->useSystemCursor;
  }
}

void Interaction::restoreSystemCursor() {
  if (GxMouse* mouse = engineMouse()) {
    mouse->set_useSystemCursor(_wasUsingSystemCursor);
    mouse->set_visible(_wasMouseVisible);
  }
  if (_customCursor) _customCursor->visible = false;
}

void Interaction::setSystemCursorVisibility(bool value) {
  setMouseUseSystemCursor(value);
  if (_customCursor) _customCursor->visible = !value;
}

void Interaction::setToolsCursorVisibility(bool value) {
  setMouseUseSystemCursor(false);
  if (!_customCursor) return;
  _customCursor->visible = value;
  // Showing the layer leaves its children alone, since updateCustomCursors picks the one to show;
  // hiding clears them too, so no old cursor reappears with the layer.
  if (!value)
    for (const rt::Ref<platform::DisplayObject>& child : _customCursor->children()) child->visible = false;
}

// Climbs the parent chain from the object itself; a null object gives false.
bool Interaction::belongsToDebugger(const platform::DisplayObject* object) {
  for (; object; object = object->get_parent())
    if (dynamic_cast<const GxDebugger*>(object)) return true;
  return false;
}

void Interaction::toggleVisible() {
  Window::toggleVisible();
  // The base call has already flipped visible, so this is the new state.
  if (visible) return;
  setActiveTool(nullptr);
  // Must follow setActiveTool(nullptr), which turns the system cursor on and would otherwise
  // override the saved setting.
  restoreSystemCursor();
}

void Interaction::update() {
  // While inactive the turn stands still, so a key release recorded meanwhile can still count as
  // just pressed once updates resume.
  if (!isActive()) return;
  updateCustomCursors();
  // The copied reference keeps the tool alive during its own update, and the list is tested again
  // at each step because a tool may change or drop it.
  for (size_t i = 0; _tools && i < _tools->size(); ++i) rt::Ref<Tool>((*_tools)[i])->update();
  // Advancing the turn and clearing the flags come after the tools, which would otherwise miss the
  // clicks received since the last update.
  _turn = rt::wrapAdd(_turn, 1);
  pointerJustPressed = pointerJustReleased = false;
}

void Interaction::postDraw() {
  if (!isActive()) return;
  for (size_t i = 0; _tools && i < _tools->size(); ++i) rt::Ref<Tool>((*_tools)[i])->draw();
  if (shouldDrawItemsSelection) drawItemsSelection();
}

void Interaction::updateMouse(const rt::Value& event) {
  auto* e = event.as<platform::MouseEvent>();
  if (!e) return;
  double offsetX = 0, offsetY = 0;
  if (activeTool && activeTool->cursor && GxG::scaleMode) {
    // Half the cursor's size in unscaled units: a cursor 16 wide at scale 2 shifts by 4. The
    // offset stays zero without an active tool, its cursor or a scale mode.
    offsetX = activeTool->cursor->get_width() / GxG::scaleMode->scale->x * 0.5;
    offsetY = activeTool->cursor->get_height() / GxG::scaleMode->scale->y * 0.5;
  }
  if (_customCursor) {
    _customCursor->x = e->stageX + offsetX;
    _customCursor->y = e->stageY + offsetY;
  }
  // The pointer divides by the scale and keeps the integer parts.
  _gxPointer->setGlobalScreenPositionUnsafe(e->stageX, e->stageY);
  // The same offset moves the cursor layer and this point, so the tools work at the shifted
  // position. The check covers events after destroy, which drops the point but not _gxPointer.
  if (gxPointer) gxPointer->set(_gxPointer->x + offsetX, _gxPointer->y + offsetY);
}

void Interaction::handleMouseClick(const rt::Value& event) {
  auto* e = event.as<platform::MouseEvent>();
  if (!e) return;
  const bool press = e->type == platform::MouseEvent::MOUSE_DOWN;
  // Only presses on the overlay are ignored. A release there still goes through, so a drag that
  // began in the game and ends over a debugger window does not leave pointerPressed set.
  if (press && belongsToDebugger(dynamic_cast<const platform::DisplayObject*>(e->target.get()))) return;
  // Both just-flags are rewritten by each accepted event, so a press and a release between two
  // updates leave only the release visible.
  pointerJustPressed = press;
  pointerJustReleased = e->type == platform::MouseEvent::MOUSE_UP;
  pointerPressed = press;
}

void Interaction::handleKeyEvent(const rt::Value& event) {
  auto* e = event.as<platform::KeyboardEvent>();
  if (!e || !_keysDown || !_keysUp) return;
  // Repeated key-down events just write true again. The turn is stored on release alone, which is
  // why keyJustPressed reacts to the key coming up.
  if (e->type == platform::KeyboardEvent::KEY_DOWN) {
    (*_keysDown)[e->keyCode] = true;
  } else if (e->type == platform::KeyboardEvent::KEY_UP) {
    (*_keysDown)[e->keyCode] = false;
    (*_keysUp)[e->keyCode] = _turn;
  }
}

void Interaction::handleMouseInDebugger(const rt::Value& event) {
  auto* e = event.as<platform::MouseEvent>();
  if (!e || !isActive()) return;
  // Remembered for updateCustomCursors, which shows the system cursor while the pointer is over
  // the overlay.
  if (e->type == platform::MouseEvent::MOUSE_OVER) _debuggerInteraction = true;
  else if (e->type == platform::MouseEvent::MOUSE_OUT) _debuggerInteraction = false;
  e->stopPropagation();
}

void Interaction::handleDebuggerVisibilityChanged() {
  // The state is saved on showing, before a tool can change the cursor in this session, and given
  // back on hiding.
  if (GxG::debugger && GxG::debugger->visible) saveSystemCursorInfo();
  else restoreSystemCursor();
}

// Private state and handlers are registered beside the public members, so access by name reaches
// them as well. The strings are separate from the C++ identifiers and must be kept in step by
// hand.
GX_DEFINE_CLASS(Interaction, "gx.system.debug.interaction.Interaction") {
  c.field("activeTool", &Interaction::activeTool)
      .field("selectedItems", &Interaction::selectedItems)
      .field("gxPointer", &Interaction::gxPointer)
      .field("pointerJustPressed", &Interaction::pointerJustPressed)
      .field("pointerJustReleased", &Interaction::pointerJustReleased)
      .field("pointerPressed", &Interaction::pointerPressed)
      .field("shouldDrawItemsSelection", &Interaction::shouldDrawItemsSelection)
      .field("_container", &Interaction::_container)
      .field("_customCursor", &Interaction::_customCursor)
      .field("_tools", &Interaction::_tools)
      .field("_turn", &Interaction::_turn)
      .field("_wasMouseVisible", &Interaction::_wasMouseVisible)
      .field("_wasUsingSystemCursor", &Interaction::_wasUsingSystemCursor)
      .field("_debuggerInteraction", &Interaction::_debuggerInteraction)
      .field("_gxPointer", &Interaction::_gxPointer)
      .method("addTool", &Interaction::addTool)
      .method("getTool", &Interaction::getTool)
      .method("countToolsWithUIButton", &Interaction::countToolsWithUIButton)
      .method("setActiveTool", &Interaction::setActiveTool)
      .method("isActive", &Interaction::isActive)
      .method("isInUse", &Interaction::isInUse)
      .method("clearSelection", &Interaction::clearSelection)
      .method("findItemsWithinState", &Interaction::findItemsWithinState)
      .method("findItemsWithinArea", &Interaction::findItemsWithinArea)
      .method("drawItemsSelection", &Interaction::drawItemsSelection)
      .method("getDebugGraphics", &Interaction::getDebugGraphics)
      .method("keyPressed", &Interaction::keyPressed)
      .method("keyJustPressed", &Interaction::keyJustPressed)
      .method("registerCustomCursor", &Interaction::registerCustomCursor)
      .method("updateCustomCursors", &Interaction::updateCustomCursors)
      .method("saveSystemCursorInfo", &Interaction::saveSystemCursorInfo)
      .method("restoreSystemCursor", &Interaction::restoreSystemCursor)
      .method("setSystemCursorVisibility", &Interaction::setSystemCursorVisibility)
      .method("setToolsCursorVisibility", &Interaction::setToolsCursorVisibility)
      .method("updateMouse", &Interaction::updateMouse)
      .method("handleMouseClick", &Interaction::handleMouseClick)
      .method("handleKeyEvent", &Interaction::handleKeyEvent)
      .method("handleMouseInDebugger", &Interaction::handleMouseInDebugger)
      .method("handleDebuggerVisibilityChanged", &Interaction::handleDebuggerVisibilityChanged)
      .method("postDraw", &Interaction::postDraw)
      .method("destroy", &Interaction::destroy)
      .method("toggleVisible", &Interaction::toggleVisible)
      .method("update", &Interaction::update)
      .constructor<rt::Ref<platform::Sprite>>();
}

}  // namespace gx
