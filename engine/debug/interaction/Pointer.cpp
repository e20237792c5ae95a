/*
 * Turns a press, drag and release into a rectangle in world coordinates and applies the objects
 * found there to the window's selection. A press starts the band, the frames that follow stretch
 * it to the pointer, and the release searches it and hands the result to handleItemAddition. The
 * found objects and the cancelled flag outlive the band: the release step in update reads both to
 * choose between changing, clearing and keeping the selection.
 */
#include "engine/debug/interaction/Pointer.h"

#include "engine/core/GxG.h"
#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxArrayUtil.h"
#include "runtime/Reflect.h"

namespace gx {

void Pointer::construct() {
  _itemsInSelectionArea = rt::newArray();
  _selectionArea = rt::New<GxRect>(0.0, 0.0, 0.0, 0.0);
  _selectionHappening = _selectionCancelled = false;
  _selectionStartPoint = rt::New<GxPoint>(0.0, 0.0);
  _selectionEndPoint = rt::New<GxPoint>(0.0, 0.0);
  Tool::construct();
}

Tool* Pointer::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Pointer";
  setButton(rt::classValueOf<GraphicCursorCross>());
  setCursor(rt::New<GraphicCursorCross>(0, 0));
  return this;
}

// Without a pointer the point keeps its former coordinates.
void Pointer::takePointer(GxPoint& point) const {
  if (_brain && _brain->gxPointer) point.set(_brain->gxPointer->x, _brain->gxPointer->y);
}

void Pointer::update() {
  // isActive is true only with a window set, so the code below uses _brain without a check.
  if (!isActive()) return;
  if (_brain->pointerJustPressed && !_selectionHappening) startSelection();
  // Recomputed on every frame of the band because draw shows this same rectangle.
  if (_selectionHappening) {
    takePointer(*_selectionEndPoint);
    calculateSelectionArea();
  }
  if (!_brain->pointerJustReleased) return;
  if (_selectionHappening) stopSelection();
  // Nothing found means a click on empty space, which clears the selection. Control keeps it, and
  // so does a cancelled band: the Shift drag that cancelled it was moving those very objects.
  if (_itemsInSelectionArea->length() > 0) handleItemAddition(_itemsInSelectionArea);
  else if (!_brain->keyPressed(Interaction::KEY_CONTROL) && !_selectionCancelled) _brain->clearSelection();
}

void Pointer::startSelection() {
  _selectionHappening = true;
  // The flag of an earlier cancelled band lasts until here, since the release that reads it comes
  // after the band has ended.
  _selectionCancelled = false;
  takePointer(*_selectionStartPoint);
  GxArrayUtil::clearArray(_itemsInSelectionArea);
}

// The area is brought up to date first, then searched, and zeroed last; zeroing it any earlier
// would leave nothing to search. With findItems false the list stays as startSelection left it,
// which is empty.
void Pointer::stopSelection(bool findItems) {
  if (!_selectionHappening) return;
  takePointer(*_selectionEndPoint);
  calculateSelectionArea();
  if (findItems && _brain) _brain->findItemsWithinState(_itemsInSelectionArea, GxG::get_state(), _selectionArea);
  _selectionHappening = false;
  _selectionArea->set(0, 0, 0, 0);
}

void Pointer::cancelSelection() {
  if (!_selectionHappening) return;
  // Set before the band ends so that the coming release, which finds no band and no items, leaves
  // the selection alone.
  _selectionCancelled = true;
  stopSelection(false);
}

// Width and height come out negative when the drag goes left or up, and are then flipped with the
// corner moved to match. A drag from (100, 50) to (60, 80) gives width -40, which becomes x 60 and
// width 40; y 50 and height 30 stay as they are.
void Pointer::calculateSelectionArea() {
  GxRect& area = *_selectionArea;
  area.x = _selectionStartPoint->x;
  area.y = _selectionStartPoint->y;
  area.width = _selectionEndPoint->x - area.x;
  area.height = _selectionEndPoint->y - area.y;
  if (area.width < 0) {
    area.width = -area.width;
    area.x -= area.width;
  }
  if (area.height < 0) {
    area.height = -area.height;
    area.y -= area.height;
  }
}

// Without Control the found objects replace the selection. With Control each one is toggled: if A
// is selected and the band finds A and B, A is taken out and B is added.
void Pointer::handleItemAddition(const rt::Ref<rt::Array>& items) {
  if (!_brain || !items || items->length() == 0 || !_brain->selectedItems) return;
  const bool adding = _brain->keyPressed(Interaction::KEY_CONTROL);
  if (!adding) _brain->clearSelection();
  GxTypedGroup<GxObject>& selection = *_brain->selectedItems;
  for (const rt::Value& item : items->values()) {
    rt::Ref<GxObject> object(item.as<GxObject>());
    if (!object) continue;
    const bool member = selection.members && std::find(selection.members->begin(), selection.members->end(),
                                                       rt::Ref<GxBasic>(object)) != selection.members->end();
    if (adding && member) selection.remove(object, true);
    else selection.add(object);
  }
}

void Pointer::draw() {
  rt::Ref<platform::Graphics> gfx = _brain ? _brain->getDebugGraphics() : nullptr;
  if (!gfx || !_selectionHappening || !GxG::camera) return;
  gfx->lineStyle(0.9, 0xBB0000);
  // The area is in world coordinates, so the camera scroll is taken off: x 500 with a scroll of
  // 480 is drawn at 20.
  gfx->drawRect(_selectionArea->x - GxG::camera->scroll->x, _selectionArea->y - GxG::camera->scroll->y,
                _selectionArea->width, _selectionArea->height);
}

// The true given for stopSelection matches the default of findItems in the class declaration;
// change both together.
GX_DEFINE_CLASS(Pointer, "gx.system.debug.interaction.tools.Pointer") {
  c.field("_selectionStartPoint", &Pointer::_selectionStartPoint)
      .field("_selectionEndPoint", &Pointer::_selectionEndPoint)
      .field("_selectionHappening", &Pointer::_selectionHappening)
      .field("_selectionCancelled", &Pointer::_selectionCancelled)
      .field("_selectionArea", &Pointer::_selectionArea)
      .field("_itemsInSelectionArea", &Pointer::_itemsInSelectionArea)
      .method("startSelection", &Pointer::startSelection)
      .method("stopSelection", &Pointer::stopSelection, {true})
      .method("cancelSelection", &Pointer::cancelSelection)
      .method("calculateSelectionArea", &Pointer::calculateSelectionArea)
      .method("handleItemAddition", &Pointer::handleItemAddition)
      .method("updateConsoleSelection", &Pointer::updateConsoleSelection)
      .constructor<>();
}

}  // namespace gx
