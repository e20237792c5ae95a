#pragma once
// The move tool: while the button is held it moves every selected object by
// the pointer's travel in world coordinates, frame by frame. Shift drags
// whatever tool is in use; a Shift drag over the selection tool drops the band
// that tool started on the same press.
#include "engine/debug/interaction/Tool.h"
#include "engine/math/GxPoint.h"

namespace gx {

class Mover : public Tool {
  GX_CLASS(Mover, Tool)
 public:
  void construct();
  Tool* init(Interaction* brain) override;
  void update() override;

  void startDragging();
  void stopDragging() { _dragging = false; }
  void doDragging();

 private:
  bool _dragging = false;
  rt::Ref<GxPoint> _lastCursorPosition;
};

}  // namespace gx
