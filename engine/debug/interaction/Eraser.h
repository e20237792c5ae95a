#pragma once
// The erase tool: kills the selected objects (never a selected group) and,
// with Shift, also takes them out of every group of the current state. It
// acts on each Delete release (in the second window update after it) whatever
// tool is in use, and on its own activation, which ends with no tool in use.
// It has no button and no cursor.
#include "engine/core/GxTypedGroup.h"
#include "engine/debug/interaction/Tool.h"

namespace gx {

class Eraser : public Tool {
  GX_CLASS(Eraser, Tool)
 public:
  void construct() { Tool::construct(); }
  Tool* init(Interaction* brain) override;
  void update() override;
  void activate() override;

  void doDeletion(bool remove);
  void findAndDelete(const rt::Ref<GxGroup>& items, bool remove = false);
  void removeFromMemory(const rt::Ref<GxBasic>& item, const rt::Ref<GxGroup>& parentGroup);
};

}  // namespace gx
