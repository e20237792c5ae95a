/*
 * Keeps an ordered list of children and the tree rules around it, and carries measuring, hit
 * tests, stage changes and bitmap drawing down to them. The list owns its children through strong
 * references, while a child's parent and stage links are plain pointers that must be set and
 * cleared together with its place in the list. Adding and removing send stage events whose
 * listeners may alter the same tree, so indices are checked again after such calls. List order is
 * drawing order, so hit tests run backwards through it.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"

namespace platform {
namespace {

[[noreturn]] void badIndex(int32_t index) {
  throw rt::KitError("The child index " + std::to_string(index) + " is out of range");
}
[[noreturn]] void notAChild() { throw rt::KitError("The object is not a child of this container"); }

// Moves v[from] to position to, shifting the ones between.
void moveElement(std::vector<rt::Ref<DisplayObject>>& v, size_t from, size_t to) {
  // In A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. The target is the
  // element's index after the move.
  if (from < to) std::rotate(v.begin() + long(from), v.begin() + long(from) + 1, v.begin() + long(to) + 1);
  else if (from > to) std::rotate(v.begin() + long(to), v.begin() + long(from), v.begin() + long(from) + 1);
}

}  // namespace

void dispatchStageEvent(DisplayObject& root, const char* type) {
  // Holds the object while its listeners run, since one of them may remove it from its parent.
  rt::Ref<DisplayObject> keep(&root);
  root.dispatchEvent(rt::New<Event>(type));
  auto* c = dynamic_cast<DisplayObjectContainer*>(&root);
  if (!c) return;
  // The size is read again on each pass because listeners may add or remove children, which would
  // invalidate an iterator.
  for (size_t i = 0; i < c->children().size(); ++i) {
    rt::Ref<DisplayObject> child = c->children()[i];
    dispatchStageEvent(*child, type);
  }
}

int32_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return int32_t(i);
  return -1;
}

void DisplayObjectContainer::checkCanAdopt(const rt::Ref<DisplayObject>& child) const {
  if (!child) throw rt::KitError("The child must not be null");
  if (child.get() == this) throw rt::KitError("An object cannot be added as a child of itself");
  if (dynamic_cast<const Stage*>(child.get())) throw rt::KitError("The stage cannot be added as a child");
  // Walks up from this container: meeting the child there means it is an ancestor, and adopting it
  // would close a loop that the walks along parent links would never leave.
  for (const DisplayObject* p = parent_; p; p = p->get_parent())
    if (p == child.get()) throw rt::KitError("An object cannot be added as a child of one of its descendants");
}

rt::Ref<DisplayObject> DisplayObjectContainer::addChild(const rt::Ref<DisplayObject>& child) {
  // A child already here goes to the last existing index, a new one to the index just past it. A
  // null child is left for checkCanAdopt to reject.
  return addChildAt(child, child && child->get_parent() == this ? get_numChildren() - 1 : get_numChildren());
}

rt::Ref<DisplayObject> DisplayObjectContainer::addChildAt(const rt::Ref<DisplayObject>& child, int32_t index) {
  checkCanAdopt(child);
  int32_t n = get_numChildren();
  // An index equal to the count is allowed and means the end.
  if (index < 0 || index > n) badIndex(index);
  if (child->get_parent() == this) {
    // Moving within the same container sends no stage events. With three children, index 3 is
    // lowered to 2, the last place.
    moveElement(children_, size_t(indexOf(child.get())), size_t(std::min(index, n - 1)));
    return child;
  }
  // Leaving the old parent sends the removal events first, if the child was on a stage.
  if (DisplayObjectContainer* old = child->get_parent()) old->removeChild(child);
  // The old parent's listeners may have changed this container meanwhile.
  index = std::min(index, get_numChildren());
  children_.insert(children_.begin() + index, child);
  child->setParent(this);
  if (stage_) {
    // The whole subtree gets its stage before the first listener runs, so listeners can already
    // use it.
    child->setStage(stage_);
    dispatchStageEvent(*child, Event::ADDED_TO_STAGE);
  }
  return child;
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChild(const rt::Ref<DisplayObject>& child) {
  int32_t index = child ? indexOf(child.get()) : -1;
  if (index < 0) notAChild();
  return removeChildAt(index);
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
  if (index < 0 || index >= get_numChildren()) badIndex(index);
  rt::Ref<DisplayObject> child = children_[size_t(index)];
  // The event goes out before the child is detached, so its listeners still see the parent and the
  // stage.
  if (child->get_stage()) {
    dispatchStageEvent(*child, Event::REMOVED_FROM_STAGE);
    index = indexOf(child.get());  // a listener may have moved it
    // A listener has already taken the child out of this container, so there is nothing left to
    // detach.
    if (index < 0) return child;
  }
  detach(index);
  return child;
}

void DisplayObjectContainer::detach(int32_t index) {
  // This reference keeps the child alive after erase drops the list's own, so its links can still
  // be cleared.
  rt::Ref<DisplayObject> child = children_[size_t(index)];
  children_.erase(children_.begin() + index);
  child->setParent(nullptr);
  child->setStage(nullptr);
}

rt::Ref<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
  if (index < 0 || index >= get_numChildren()) badIndex(index);
  return children_[size_t(index)];
}

int32_t DisplayObjectContainer::getChildIndex(const rt::Ref<DisplayObject>& child) const {
  int32_t index = child ? indexOf(child.get()) : -1;
  if (index < 0) notAChild();
  return index;
}

void DisplayObjectContainer::setChildIndex(const rt::Ref<DisplayObject>& child, int32_t index) {
  int32_t from = getChildIndex(child);
  // Here the index must name an existing place; unlike in addChildAt, the count itself is out of
  // range.
  if (index < 0 || index >= get_numChildren()) badIndex(index);
  moveElement(children_, size_t(from), size_t(index));
}

bool DisplayObjectContainer::contains(const rt::Ref<DisplayObject>& child) const {
  // The walk starts at the child itself, so a container contains itself, and null gives false.
  for (const DisplayObject* p = child.get(); p; p = p->get_parent())
    if (p == this) return true;
  return false;
}

void DisplayObjectContainer::setStage(Stage* s) {
  DisplayObject::setStage(s);
  for (auto& c : children_) c->setStage(s);
}

void DisplayObjectContainer::accumulateBounds(const Affine& toSpace, Bounds& out) const {
  DisplayObject::accumulateBounds(toSpace, out);
  // Each child's own transform is applied before toSpace. Children count whether visible or not.
  for (auto& c : children_) c->accumulateBounds(toSpace * c->localTransform(), out);
}

bool DisplayObjectContainer::hitAnything(double sx, double sy) const {
  if (!visible) return false;
  for (auto& c : children_)
    if (c->hitAnything(sx, sy)) return true;
  // The own content lies beneath the children, but for a yes or no answer the order does not
  // matter.
  return hitOwnContent(sx, sy);
}

DisplayObject* DisplayObjectContainer::hitTarget(double sx, double sy) {
  if (!visible) return nullptr;
  // Without mouse children the container takes every hit of its subtree.
  if (!mouseChildren) return mouseEnabled && hitAnything(sx, sy) ? this : nullptr;
  // Tries the topmost child first, so the first hit is the one seen on top. A child that declines
  // lets the search go on to those below it and at last to this container's own content.
  for (size_t i = children_.size(); i-- > 0;)
    if (DisplayObject* t = children_[i]->hitTarget(sx, sy)) return t;
  return mouseEnabled && hitOwnContent(sx, sy) ? this : nullptr;
}

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children may outlive the container through other references, so their plain pointers to it are
  // cleared. No removal event is sent here.
  for (auto& c : children_) {
    c->setParent(nullptr);
    c->setStage(nullptr);
  }
}

GX_DEFINE_CLASS(DisplayObjectContainer, "stagekit.display.DisplayObjectContainer") {
  c.field("mouseChildren", &DisplayObjectContainer::mouseChildren)
      .property("numChildren", &DisplayObjectContainer::get_numChildren)
      .method("addChild", &DisplayObjectContainer::addChild)
      .method("addChildAt", &DisplayObjectContainer::addChildAt)
      .method("removeChild", &DisplayObjectContainer::removeChild)
      .method("removeChildAt", &DisplayObjectContainer::removeChildAt)
      .method("getChildAt", &DisplayObjectContainer::getChildAt)
      .method("getChildIndex", &DisplayObjectContainer::getChildIndex)
      .method("setChildIndex", &DisplayObjectContainer::setChildIndex)
      .method("contains", &DisplayObjectContainer::contains);
}

bool graphicsBounds(const Graphics* g, Bounds& out) {
  if (!g) return false;
  // An empty extent adds no corners, so a drawing that paints nothing does not pull the origin
  // into the bounds.
  gfx::Extent e = g->extent();
  if (e.empty) return false;
  out.add(e.x0, e.y0);
  out.add(e.x1, e.y1);
  return true;
}


namespace {

// outer(inner(c)): the inner transform applies first.
rt::Ref<ColorTransform> composeColor(const ColorTransform* outer, const ColorTransform* inner, double alpha) {
  // Without an inner transform, the new object's default values stand in for it.
  auto ct = rt::New<ColorTransform>();
  if (inner) {
    ct->redMultiplier = inner->redMultiplier, ct->greenMultiplier = inner->greenMultiplier;
    ct->blueMultiplier = inner->blueMultiplier, ct->alphaMultiplier = inner->alphaMultiplier;
    ct->redOffset = inner->redOffset, ct->greenOffset = inner->greenOffset;
    ct->blueOffset = inner->blueOffset, ct->alphaOffset = inner->alphaOffset;
  }
  // The child's alpha scales both parts of the alpha result, after the inner transform and before
  // the outer one.
  ct->alphaMultiplier *= alpha;
  ct->alphaOffset *= alpha;
  if (outer) {
    // Offsets must be combined before the multipliers are. An inner offset of 20 under an outer
    // multiplier of 0.5 and offset of 10 gives 20 * 0.5 + 10 = 20, so a channel of 100 becomes 70,
    // the same as in two steps.
    ct->redOffset = ct->redOffset * outer->redMultiplier + outer->redOffset;
    ct->greenOffset = ct->greenOffset * outer->greenMultiplier + outer->greenOffset;
    ct->blueOffset = ct->blueOffset * outer->blueMultiplier + outer->blueOffset;
    ct->alphaOffset = ct->alphaOffset * outer->alphaMultiplier + outer->alphaOffset;
    ct->redMultiplier *= outer->redMultiplier, ct->greenMultiplier *= outer->greenMultiplier;
    ct->blueMultiplier *= outer->blueMultiplier, ct->alphaMultiplier *= outer->alphaMultiplier;
  }
  return ct;
}

}  // namespace

void drawChildrenInto(const DisplayObjectContainer& parent, BitmapData& target, const Affine& matrix,
                      const ColorTransform* ct, BlendMode blend, const PixelRect& clip, bool smoothing) {
  for (const rt::Ref<DisplayObject>& child : parent.children()) {
    auto* drawable = dynamic_cast<IBitmapDrawable*>(child.get());
    // A child that is not an IBitmapDrawable is skipped together with its whole subtree.
    if (!child->visible || !drawable) continue;
    Affine m = matrix * child->localTransform();
    // With nothing of its own to add, the child can use the caller's transform as it is, which
    // saves making a new one.
    if (child->alpha == 1 && !child->colorTransform) {
      drawable->drawInto(target, m, ct, blend, clip, smoothing);
    } else {
      // The local reference keeps the combined transform alive while drawInto uses the plain
      // pointer.
      rt::Ref<ColorTransform> combined = composeColor(ct, child->colorTransform.get(), child->alpha);
      drawable->drawInto(target, m, combined.get(), blend, clip, smoothing);
    }
  }
}

}  // namespace platform
