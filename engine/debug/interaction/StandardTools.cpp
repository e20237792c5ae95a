// The standard tool set of every new interaction window (step 4 of its
// construction). The order matters: the Pointer updates before the Mover, so
// a Shift drag cancels the band the Pointer started on the same press.
#include "engine/debug/interaction/Eraser.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/debug/interaction/Mover.h"
#include "engine/debug/interaction/Pointer.h"
#include "engine/debug/interaction/Transform.h"

namespace gx {

void Interaction::addStandardTools() {
  addTool(rt::New<Pointer>());
  addTool(rt::New<Mover>());
  addTool(rt::New<Eraser>());
  addTool(rt::New<Transform>());
}

}  // namespace gx
