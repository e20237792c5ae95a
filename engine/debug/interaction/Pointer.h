#pragma once
// The selection tool: a click selects what lies under the pointer, a drag
// selects what the band covers (either way it is dragged); Control adds to
// the selection or takes out what is already in it. The objects a band found
// stay until the next band starts, so a release that ends no band (its press
// went to the overlay, or came before the tool was in use) applies them again.
#include "engine/debug/interaction/Tool.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"

namespace gx {

class Pointer : public Tool {
  GX_CLASS(Pointer, Tool)
 public:
  void construct();
  Tool* init(Interaction* brain) override;
  void update() override;
  // The band, on the blit surface only: nothing in tile mode.
  void draw() override;

  void startSelection();
  void stopSelection(bool findItems = true);
  // Drops the band without searching it (a Shift drag that moves instead).
  void cancelSelection();
  void calculateSelectionArea();
  void handleItemAddition(const rt::Ref<rt::Array>& items);
  void updateConsoleSelection() {}

 private:
  void takePointer(GxPoint& point) const;

  rt::Ref<GxPoint> _selectionStartPoint;
  rt::Ref<GxPoint> _selectionEndPoint;
  bool _selectionHappening = false;
  bool _selectionCancelled = false;
  rt::Ref<GxRect> _selectionArea;
  rt::Ref<rt::Array> _itemsInSelectionArea;
};

}  // namespace gx
