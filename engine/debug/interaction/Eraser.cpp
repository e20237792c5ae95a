/*
 * Turns a Delete release or the tool's own activation into a deletion of the current selection.
 * Both paths meet in doDeletion, which walks the selection, kills its objects, optionally searches
 * the state's group tree to take them out, and then empties the selection. The Shift state is read
 * from the window's key map at that moment.
 */
#include "engine/debug/interaction/Eraser.h"

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/debug/interaction/Interaction.h"

namespace gx {

Tool* Eraser::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Eraser";
  return this;
}

void Eraser::update() {
  if (_brain && _brain->keyJustPressed(Interaction::KEY_DELETE))
    doDeletion(_brain->keyPressed(Interaction::KEY_SHIFT));
}

void Eraser::activate() {
  if (!_brain) return;
  doDeletion(_brain->keyPressed(Interaction::KEY_SHIFT));
  // Runs inside the window's setActiveTool, which has already stored this tool as active; the
  // nested call clears it again.
  _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
  if (!_brain || !_brain->selectedItems) return;
  // The local reference keeps the group alive until clear, even if a kill makes the window drop
  // its selection.
  const rt::Ref<GxTypedGroup<GxObject>> selection = _brain->selectedItems;
  findAndDelete(selection, remove);
  selection->clear();
}

// Both walks go by index and read the member list again at every step: a
// removal splices the list under them.
void Eraser::findAndDelete(const rt::Ref<GxGroup>& items, bool remove) {
  if (!items) return;
  for (size_t i = 0; items->members && i < items->members->size(); ++i) {
    rt::Ref<GxBasic> member = (*items->members)[i];
    if (!member || dynamic_cast<GxGroup*>(member.get())) continue;
    member->kill();
    if (remove) removeFromMemory(member, GxG::get_state());
  }
}

void Eraser::removeFromMemory(const rt::Ref<GxBasic>& item, const rt::Ref<GxGroup>& parentGroup) {
  if (!parentGroup) return;
  for (size_t i = 0; parentGroup->members && i < parentGroup->members->size(); ++i) {
    rt::Ref<GxBasic> member = (*parentGroup->members)[i];
    if (!member) continue;
    // Groups are descended into, not compared with the item, and the search goes on after a match.
    if (auto* group = dynamic_cast<GxGroup*>(member.get())) removeFromMemory(item, rt::Ref<GxGroup>(group));
    else if (member == item) parentGroup->remove(item, true);
  }
}

GX_DEFINE_CLASS(Eraser, "gx.system.debug.interaction.tools.Eraser") {
  c.method("doDeletion", &Eraser::doDeletion)
      .method("findAndDelete", &Eraser::findAndDelete, {rt::Value(), false})
      .method("removeFromMemory", &Eraser::removeFromMemory)
      .constructor<>();
}

}  // namespace gx
