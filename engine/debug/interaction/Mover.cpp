/*
 * Moves the selected objects along with the pointer while the button is held, either as the tool
 * in use or with Shift held over another tool. The first pressed frame just starts the drag, and
 * the frames after it apply the pointer's travel. That travel is measured from the position stored
 * at the end of the previous update, so update must refresh the position after the drag has run.
 */
#include "engine/debug/interaction/Mover.h"

#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/debug/interaction/Pointer.h"
#include "runtime/Reflect.h"

namespace gx {

void Mover::construct() {
  _dragging = false;
  Tool::construct();
}

Tool* Mover::init(Interaction* brain) {
  Tool::init(brain);
  _lastCursorPosition = brain && brain->gxPointer ? rt::New<GxPoint>(brain->gxPointer->x, brain->gxPointer->y)
                                                  : rt::New<GxPoint>(0.0, 0.0);
  // The name and shortcut are set before the two calls below, which build the tooltip "Mover
  // (Shift)" and the cursor's registered name from them.
  _name = "Mover";
  _shortcut = "Shift";
  setButton(rt::classValueOf<GraphicMoverTool>());
  setCursor(rt::New<GraphicMoverTool>(0, 0));
  return this;
}

void Mover::update() {
  if (!_brain || !_brain->gxPointer) return;
  if (!isActive() && !_brain->keyPressed(Interaction::KEY_SHIFT)) return;
  if (_brain->pointerPressed) {
    if (_dragging) doDragging();
    else startDragging();
  } else if (_brain->pointerJustReleased) {
    stopDragging();
  }
  _lastCursorPosition->set_x(_brain->gxPointer->x);
  _lastCursorPosition->set_y(_brain->gxPointer->y);
}

void Mover::startDragging() {
  if (_dragging) return;
  _dragging = true;
  // When this tool is itself the one in use, no other tool has reacted to the press, so there is
  // no band to drop.
  if (!_brain || _brain->activeTool.get() == this) return;
  if (auto* pointer = dynamic_cast<Pointer*>(_brain->activeTool.get())) pointer->cancelSelection();
}

void Mover::doDragging() {
  if (!_brain || !_brain->gxPointer || !_brain->selectedItems) return;
  // With the pointer going from x 100 to 103, dx is 3 and a selected object at x 40 moves to 43.
  const double dx = _brain->gxPointer->x - _lastCursorPosition->x;
  const double dy = _brain->gxPointer->y - _lastCursorPosition->y;
  // By index, the list read again at every step: a setter may change the selection.
  const rt::Ref<GxTypedGroup<GxObject>> selection = _brain->selectedItems;
  for (size_t i = 0; selection->members && i < selection->members->size(); ++i) {
    rt::Ref<GxObject> object(dynamic_cast<GxObject*>((*selection->members)[i].get()));
    if (!object) continue;
    object->set_x(object->x + dx);
    object->set_y(object->y + dy);
  }
}

GX_DEFINE_CLASS(Mover, "gx.system.debug.interaction.tools.Mover") {
  c.field("_dragging", &Mover::_dragging)
      .field("_lastCursorPosition", &Mover::_lastCursorPosition)
      .method("startDragging", &Mover::startDragging)
      .method("stopDragging", &Mover::stopDragging)
      .method("doDragging", &Mover::doDragging)
      .constructor<>();
}

}  // namespace gx
