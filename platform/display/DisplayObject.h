#pragma once
// A node of the display tree. Its transform is translate(x, y) · rotate ·
// scale, applied after its parent's; alpha multiplies down the chain.
//
// Subclasses with something to show (bitmaps, shapes, text) override
// contentBounds (and hitContent when their shape is not the whole box);
// containers add their children.
#include "platform/display/Affine.h"
#include "platform/display/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class DisplayObjectContainer;
class LoaderInfo;
class Stage;

class DisplayObject : public EventDispatcher {
  GX_CLASS(DisplayObject, EventDispatcher)
 public:
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;  // degrees, clockwise on screen
  double alpha = 1;     // kept in [0, 1], not quantised
  bool visible = true;
  bool mouseEnabled = true;
  std::string name;
  // Kept for the renderer.
  rt::Value filters;
  std::string blendMode = "normal";
  rt::Ref<Rectangle> scrollRect;
  rt::Ref<ColorTransform> colorTransform;

  void construct() {}

  double set_alpha(double v);
  DisplayObjectContainer* get_parent() const { return parent_; }
  // Null while the object is not on a stage.
  Stage* get_stage() const { return stage_; }
  // The program's loading counts while the object is on a stage, else null.
  rt::Ref<LoaderInfo> get_loaderInfo() const;
  // Parent-space size of the content and the children.
  double get_width() const;
  double set_width(double v);
  double get_height() const;
  double set_height(double v);
  // The last pointer position in this object's coordinates.
  double get_mouseX() const;
  double get_mouseY() const;

  rt::Ref<Point> localToGlobal(const rt::Ref<Point>& p) const;
  rt::Ref<Point> globalToLocal(const rt::Ref<Point>& p) const;
  // Bounds of the content and the children in targetSpace's coordinates
  // (null: the root's, that is the stage's).
  rt::Ref<Rectangle> getBounds(const rt::Ref<DisplayObject>& targetSpace) const;

  // The transform to the parent, and to the root of the tree.
  Affine localTransform() const;
  Affine globalTransform() const;
  double concatenatedAlpha() const;

  // Own content in own coordinates; false when there is none.
  virtual bool contentBounds(Bounds& out) const {
    (void)out;
    return false;
  }
  // Whether a point in own coordinates hits the content.
  virtual bool hitContent(double localX, double localY) const;
  // Adds the content and the descendants' content, seen through toSpace.
  virtual void accumulateBounds(const Affine& toSpace, Bounds& out) const;
  // The object that takes a pointer at stage (sx, sy) in this subtree:
  // the topmost visible, mouse-enabled one whose content holds the point.
  virtual DisplayObject* hitTarget(double sx, double sy);
  // Whether any visible content of this subtree holds the point.
  virtual bool hitAnything(double sx, double sy) const;

  // Capture over the parents from the root down, the target, then (when the
  // event bubbles) the parents back up.
  bool dispatchEvent(const rt::Ref<Event>& event) override;

  // Whether a stage point hits this object's own content (not its children).
  bool hitOwnContent(double sx, double sy) const;

  // For containers: tree links.
  void setParent(DisplayObjectContainer* p) { parent_ = p; }
  virtual void setStage(Stage* s) { stage_ = s; }

 protected:
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
};

}  // namespace platform
