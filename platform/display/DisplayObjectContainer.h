#pragma once
// A display object with children, drawn in index order (the last on top).
// Errors (adding an object into itself or its descendants, a bad index,
// removing an object that is not a child) raise rt::KitError and change
// nothing.
#include "platform/shader/RenderContent.h"
#include <vector>

#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/IBitmapDrawable.h"
#include "platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
  GX_CLASS(DisplayObjectContainer, DisplayObject)
 public:
  bool mouseChildren = true;

  void construct() { DisplayObject::construct(); }
  ~DisplayObjectContainer() override;

  // Re-adding a child moves it to the top; a child of another container moves here.
  rt::Ref<DisplayObject> addChild(const rt::Ref<DisplayObject>& child);
  rt::Ref<DisplayObject> addChildAt(const rt::Ref<DisplayObject>& child, int32_t index);
  rt::Ref<DisplayObject> removeChild(const rt::Ref<DisplayObject>& child);
  rt::Ref<DisplayObject> removeChildAt(int32_t index);
  rt::Ref<DisplayObject> getChildAt(int32_t index) const;
  int32_t getChildIndex(const rt::Ref<DisplayObject>& child) const;
  void setChildIndex(const rt::Ref<DisplayObject>& child, int32_t index);
  // True for the container itself and every descendant.
  bool contains(const rt::Ref<DisplayObject>& child) const;
  int32_t get_numChildren() const { return int32_t(children_.size()); }
  const std::vector<rt::Ref<DisplayObject>>& children() const { return children_; }

  void accumulateBounds(const Affine& toSpace, Bounds& out) const override;
  DisplayObject* hitTarget(double sx, double sy) override;
  bool hitAnything(double sx, double sy) const override;
  void setStage(Stage* s) override;

 private:
  int32_t indexOf(const DisplayObject* child) const;
  void checkCanAdopt(const rt::Ref<DisplayObject>& child) const;
  void detach(int32_t index);
  std::vector<rt::Ref<DisplayObject>> children_;
};

// A container with its own vector drawing, under its children. Drawn into a
// bitmap, it paints its graphics and then its visible children under their
// own transforms, alpha and colour transforms; its own position, alpha and
// colour transform are left out (the caller's matrix places it).
class Sprite : public DisplayObjectContainer, public IBitmapDrawable, public gpu::RenderContent {
  GX_CLASS(Sprite, DisplayObjectContainer)
 public:
  void construct() { DisplayObjectContainer::construct(); }

  // Made on first use.
  rt::Ref<Graphics> get_graphics();
  bool contentBounds(Bounds& out) const override;
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;
  const Graphics* renderGraphics() const override { return graphics_.get(); }

 private:
  rt::Ref<Graphics> graphics_;
};

// Draws the visible, drawable children of a container into a bitmap (for
// every container kind that can be drawn).
void drawChildrenInto(const DisplayObjectContainer& parent, BitmapData& target, const Affine& matrix,
                      const ColorTransform* colorTransform, BlendMode blendMode, const PixelRect& clip,
                      bool smoothing);

// A vector drawing's extent as display-tree bounds; false when it paints nothing.
bool graphicsBounds(const Graphics* graphics, Bounds& out);

// Sends "addedToStage" / "removedFromStage" to an object and its descendants,
// parents first.
void dispatchStageEvent(DisplayObject& root, const char* type);

}  // namespace platform
