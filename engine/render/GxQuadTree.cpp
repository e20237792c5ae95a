/*
 * Finds overlapping pairs by sorting objects into ever smaller quadrants and comparing only those
 * that share a node. load flattens groups into single objects, copies each one's bounds into the
 * class-wide edges, and addObject walks down from the root to the nodes that take it. execute then
 * visits every node and lets overlapNode run the hull test and the callbacks. Because the current
 * object, its edges, the target list and the callbacks are static, one object is placed or paired
 * at a time, and load has to finish before execute. destroy hands the tree back for recycle to
 * reuse.
 */
#include "engine/render/GxQuadTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxObject.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace gx {

int32_t GxQuadTree::divisions = 6;
// Written only by the reset of a tree without a parent, so all quadrants below a root measure
// themselves against that root's limit.
int32_t GxQuadTree::_min = 0;
int32_t GxQuadTree::_NUM_CACHED_QUAD_TREES = 0;
rt::Ref<GxQuadTree> GxQuadTree::_cachedTreesHead;
rt::Ref<GxObject> GxQuadTree::_object;
double GxQuadTree::_objectLeftEdge = 0;
double GxQuadTree::_objectTopEdge = 0;
double GxQuadTree::_objectRightEdge = 0;
double GxQuadTree::_objectBottomEdge = 0;
int32_t GxQuadTree::_list = A_LIST;
bool GxQuadTree::_useBothLists = false;
rt::Value GxQuadTree::_processingCallback;
rt::Value GxQuadTree::_notifyCallback;
rt::Ref<GxLinkedList> GxQuadTree::_iterator;
double GxQuadTree::_objectHullX = 0;
double GxQuadTree::_objectHullY = 0;
double GxQuadTree::_objectHullWidth = 0;
double GxQuadTree::_objectHullHeight = 0;
double GxQuadTree::_checkObjectHullX = 0;
double GxQuadTree::_checkObjectHullY = 0;
double GxQuadTree::_checkObjectHullWidth = 0;
double GxQuadTree::_checkObjectHullHeight = 0;

// The initializers follow the member order of Traversal; two swapped doubles would still compile
// and restore wrong edges. _min is not saved because only reset reads it, and execute creates no
// quadrants.
GxQuadTree::Traversal GxQuadTree::saveTraversal() {
  return Traversal{_object,          _objectLeftEdge,  _objectTopEdge,         _objectRightEdge,
                   _objectBottomEdge, _list,           _useBothLists,          _processingCallback,
                   _notifyCallback,  _iterator,        _objectHullX,           _objectHullY,
                   _objectHullWidth, _objectHullHeight, _checkObjectHullX,     _checkObjectHullY,
                   _checkObjectHullWidth, _checkObjectHullHeight};
}

// Moves the references out of the snapshot, so each snapshot can be restored only once.
void GxQuadTree::restoreTraversal(Traversal&& s) {
  _object = std::move(s.object);
  _objectLeftEdge = s.objectLeftEdge, _objectTopEdge = s.objectTopEdge;
  _objectRightEdge = s.objectRightEdge, _objectBottomEdge = s.objectBottomEdge;
  _list = s.list;
  _useBothLists = s.useBothLists;
  _processingCallback = std::move(s.processingCallback);
  _notifyCallback = std::move(s.notifyCallback);
  _iterator = std::move(s.iterator);
  _objectHullX = s.objectHullX, _objectHullY = s.objectHullY;
  _objectHullWidth = s.objectHullWidth, _objectHullHeight = s.objectHullHeight;
  _checkObjectHullX = s.checkObjectHullX, _checkObjectHullY = s.checkObjectHullY;
  _checkObjectHullWidth = s.checkObjectHullWidth, _checkObjectHullHeight = s.checkObjectHullHeight;
}

void GxQuadTree::construct(double x0, double y0, double w, double h, const rt::Ref<GxQuadTree>& parent) {
  GxRect::construct(0, 0, 0, 0);
  set(x0, y0, w, h);
  // New and recycled trees both get their lists, edges and limit from reset, so they start in the
  // same state.
  reset(x0, y0, w, h, parent);
}

GxQuadTree::~GxQuadTree() {
  // The free list of trees lets go one tree at a time.
  rt::Ref<GxQuadTree> rest = std::move(next);
  // Each link is taken out before its tree is released, so that tree's own destructor finds
  // nothing to follow and a long list does not recurse once per tree. The walk stops at the first
  // tree that something else still holds, as the rest of the chain belongs to that holder.
  while (rest && rest->refCount() == 1) {
    rt::Ref<GxQuadTree> after = std::move(rest->next);
    rest = std::move(after);
  }
}

rt::Ref<GxQuadTree> GxQuadTree::recycle(double x0, double y0, double w, double h,
                                        const rt::Ref<GxQuadTree>& parent) {
  if (!_cachedTreesHead) return rt::New<GxQuadTree>(x0, y0, w, h, parent);
  // This reference keeps the tree alive while the head moves on to the next one.
  rt::Ref<GxQuadTree> tree = _cachedTreesHead;
  // The taken tree's link is left as it was: its destroy overwrites it.
  _cachedTreesHead = tree->next;
  --_NUM_CACHED_QUAD_TREES;
  tree->reset(x0, y0, w, h, parent);
  return tree;
}

// A list always has at least one node, and a node without an object means the list is empty. The
// first object therefore fills the existing node and only later ones add a node. The tail is
// passed by reference so that the tree's own _tailA or _tailB moves along.
void GxQuadTree::append(rt::Ref<GxLinkedList>& tail, const rt::Ref<GxObject>& object) {
  if (tail->object) {
    rt::Ref<GxLinkedList> node = GxLinkedList::recycle();
    tail->next = node;
    tail = std::move(node);
  }
  tail->object = object;
}

// Copies into nodes of its own, sharing only the objects, because parent and quadrant each release
// their lists separately in destroy.
void GxQuadTree::copyList(const GxLinkedList* from, rt::Ref<GxLinkedList>& tail) {
  if (!from->object) return;
  for (; from; from = from->next.get()) append(tail, from->object);
}

void GxQuadTree::reset(double x0, double y0, double w, double h, const rt::Ref<GxQuadTree>& parent) {
  set(x0, y0, w, h);
  exists = true;
  // Head and tail start as the same empty node; append moves only the tail.
  _headA = _tailA = GxLinkedList::recycle();
  _headB = _tailB = GxLinkedList::recycle();
  if (parent) {
    copyList(parent->_headA.get(), _tailA);
    copyList(parent->_headB.get(), _tailB);
  } else {
    // A divisor below 1 would make every node divide without end, and the
    // quotient of huge bounds would wrap in the integer conversion.
    double quotient = (w + h) / (2.0 * std::max(divisions, 1));
    constexpr double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // An 800 by 600 root with 6 divisions gives 1400 / 12 = 116.67, so _min is 116.
    _min = rt::floorToInt(std::clamp(quotient, lowest, highest));
  }
  // One side above the limit is enough to divide. With a limit of 116, nodes of 800x600, 400x300
  // and 200x150 divide, and those of 100x75 are leaves.
  _canSubdivide = w > _min || h > _min;
  _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
  _leftEdge = x;
  _rightEdge = x + width;
  _halfWidth = width / 2;
  _midpointX = _leftEdge + _halfWidth;
  _topEdge = y;
  _bottomEdge = y + height;
  _halfHeight = height / 2;
  _midpointY = _topEdge + _halfHeight;
}

void GxQuadTree::load(const rt::Ref<GxBasic>& objectOrGroup1, const rt::Ref<GxBasic>& objectOrGroup2,
                      const rt::Value& notifyCallback, const rt::Value& processCallback) {
  // List A is complete before B is begun. Without a second group _useBothLists stays off and the
  // objects of list A are tested against each other.
  add(objectOrGroup1, A_LIST);
  if (objectOrGroup2) {
    add(objectOrGroup2, B_LIST);
    _useBothLists = true;
  } else {
    _useBothLists = false;
  }
  _notifyCallback = notifyCallback;
  _processingCallback = processCallback;
}

void GxQuadTree::add(const rt::Ref<GxBasic>& objectOrGroup, int32_t list) {
  _list = list;
  if (!objectOrGroup) return;
  // Groups are tried first; whatever is neither a group nor a GxObject is silently left out.
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup)) {
    addGroup(*group);
  } else if (auto* object = dynamic_cast<GxObject*>(objectOrGroup.get())) {
    addOneObject(*object);
  }
}

void GxQuadTree::addGroup(GxGroup& group) {
  // Empty slots and members that do not exist are skipped, and a nested group that does not exist
  // is skipped with all its members.
  for (int32_t i = 0; i < group.length; ++i) {
    rt::Ref<GxBasic> member(group.memberAt(i));
    if (!member || !member->exists) continue;
    if (rt::Ref<GxGroup> inner = GxGroup::resolveGroup(member)) {
      addGroup(*inner);
    } else if (auto* object = dynamic_cast<GxObject*>(member.get())) {
      addOneObject(*object);
    }
  }
}

void GxQuadTree::addOneObject(GxObject& object) {
  if (!object.exists || object.allowCollisions == GxObject::NONE) return;
  // Placement uses the bounds at the object's present position; the hull that includes its last
  // position is used only in the pair test.
  _object = rt::Ref<GxObject>(&object);
  _objectLeftEdge = object.x;
  _objectTopEdge = object.y;
  _objectRightEdge = object.x + object.get_width();
  _objectBottomEdge = object.y + object.get_height();
  addObject();
}

// Stores the object here when this node is a leaf or lies wholly inside the object, since dividing
// further would separate nothing. Otherwise it goes down into one quadrant or several. An object
// that overlaps no quadrant is not stored, which is how objects outside the root's bounds drop out
// of the test.
void GxQuadTree::addObject() {
  if (!_canSubdivide || (_leftEdge >= _objectLeftEdge && _rightEdge <= _objectRightEdge &&
                         _topEdge >= _objectTopEdge && _bottomEdge <= _objectBottomEdge)) {
    addToList();
    return;
  }
  // Quick way for an object strictly inside one quadrant. In a node of 800x600, an object from 100
  // to 150 across and 50 to 90 down goes north-west only.
  const bool top = _objectTopEdge > _topEdge && _objectBottomEdge < _midpointY;
  const bool bottom = _objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge;
  if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
    if (top) return addToQuadrant(_northWestTree, _leftEdge, _topEdge);
    if (bottom) return addToQuadrant(_southWestTree, _leftEdge, _midpointY);
  }
  if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
    if (top) return addToQuadrant(_northEastTree, _midpointX, _topEdge);
    if (bottom) return addToQuadrant(_southEastTree, _midpointX, _midpointY);
  }
  // Straddling a midline, or reaching beyond this node: every quadrant the
  // object overlaps strictly.
  const bool left = _objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX;
  // In the same node an object from 380 to 420 across goes into both upper quadrants, while one
  // from 350 to 400 only touches the midline and stays on the left. Two objects that share several
  // nodes are tested in each, so the callbacks can run more than once for a pair.
  const bool right = _objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge;
  const bool upper = _objectBottomEdge > _topEdge && _objectTopEdge < _midpointY;
  const bool lower = _objectBottomEdge > _midpointY && _objectTopEdge < _bottomEdge;
  if (left && upper) addToQuadrant(_northWestTree, _leftEdge, _topEdge);
  if (right && upper) addToQuadrant(_northEastTree, _midpointX, _topEdge);
  if (right && lower) addToQuadrant(_southEastTree, _midpointX, _midpointY);
  if (left && lower) addToQuadrant(_southWestTree, _leftEdge, _midpointY);
}

void GxQuadTree::addToQuadrant(rt::Ref<GxQuadTree>& quadrant, double x0, double y0) {
  // The new quadrant copies this node's lists, so objects stored here earlier can still meet the
  // ones placed below it later.
  if (!quadrant) quadrant = recycle(x0, y0, _halfWidth, _halfHeight, rt::Ref<GxQuadTree>(this));
  quadrant->addObject();
}

void GxQuadTree::addToList() {
  append(_list == A_LIST ? _tailA : _tailB, _object);
  if (!_canSubdivide) return;
  // Only quadrants that already exist need the object; one created later receives it with the
  // copied lists.
  for (GxQuadTree* q : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
    if (q) q->addToList();
}

// Asked again for every pair, since a callback may have changed either object after loading. It
// must come before computeHull, which reads `last` without a check.
bool GxQuadTree::pairable(const GxObject& object) {
  return object.exists && object.allowCollisions > GxObject::NONE && object.last;
}

// The box around the object's last and present positions. Moving from x 10 to 25 with width 16
// gives hx 10 and hw 16 + 15 = 31, which ends at 41, the right edge at 25; moving back gives the
// same box.
void GxQuadTree::computeHull(const GxObject& o, double& hx, double& hy, double& hw, double& hh) {
  hx = o.x < o.last->x ? o.x : o.last->x;
  hy = o.y < o.last->y ? o.y : o.last->y;
  hw = o.get_width() + std::abs(o.x - o.last->x);
  hh = o.get_height() + std::abs(o.y - o.last->y);
}

bool GxQuadTree::execute() {
  bool marked = false;
  if (_headA->object) {
    // The node of list A is held while its object's pairs run: a callback
    // cannot release it, but holding it keeps the walk independent of that.
    for (rt::Ref<GxLinkedList> node = _headA; node; node = node->next) {
      _object = node->object;
      // With one list the partners begin after the node itself, so objects 1, 2, 3 give 1-2, 1-3
      // and 2-3 and no pair comes up twice within a node. With two lists each object of A meets
      // the whole of B.
      _iterator = _useBothLists ? _headB : node->next;
      if (_object && pairable(*_object) && _iterator && _iterator->object && overlapNode()) marked = true;
    }
  }
  // Every quadrant runs even when a pair has already counted, because its callbacks still have to
  // be called.
  for (GxQuadTree* q : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
    if (q && q->execute()) marked = true;
  return marked;
}

bool GxQuadTree::overlapNode() {
  // Worked out once for the whole walk, so a callback that moves this object does not change the
  // hull the remaining candidates are tested against. Each candidate's hull is computed when its
  // turn comes.
  computeHull(*_object, _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight);
  bool counted = false;
  while (_iterator) {
    GxObject* candidate = _iterator->object.get();
    // An object present in both lists would otherwise be paired with itself.
    if (candidate && candidate != _object.get() && pairable(*candidate)) {
      computeHull(*candidate, _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight);
      // All four comparisons are strict: hulls from 0 to 10 and from 10 to 20 merely touch and do
      // not count.
      if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
          _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
          _objectHullY + _objectHullHeight > _checkObjectHullY &&
          _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
        // The pair is held: a callback may drop the last other reference.
        rt::Ref<GxObject> first = _object, second(candidate);
        // Without a process callback each overlapping pair counts. When the callback answers
        // false, the pair is neither counted nor passed to the notify callback.
        if (_processingCallback.isNull() ||
            rt::call(_processingCallback, {rt::Value(first), rt::Value(second)}).asBool()) {
          counted = true;
          if (!_notifyCallback.isNull()) rt::call(_notifyCallback, {rt::Value(first), rt::Value(second)});
        }
        // A destroyed first object has lost its motion points: it is paired
        // no further, and the walk goes on with the next object.
        if (!first->last) break;
      }
    }
    // _iterator is class-wide, so it may have been emptied during a callback; the walk then ends
    // here.
    if (_iterator) _iterator = _iterator->next;
  }
  return counted;
}

void GxQuadTree::destroy() {
  for (rt::Ref<GxLinkedList>* list : {&_headA, &_headB, &_tailA, &_tailB}) {
    if (*list) (*list)->destroy();
    *list = nullptr;
  }
  // Quadrants go into the free list before their parent, so this tree ends up at its head and is
  // the next one recycle hands out.
  for (rt::Ref<GxQuadTree>* q : {&_northWestTree, &_northEastTree, &_southWestTree, &_southEastTree}) {
    if (*q) (*q)->destroy();
    *q = nullptr;
  }
  // Dropped so that a finished test keeps neither its last object nor its callbacks alive. This is
  // also why an outer test's state has to be saved before a nested one runs.
  _object = nullptr;
  _processingCallback = rt::Value();
  _notifyCallback = rt::Value();
  exists = false;
  // The old head is linked behind this tree before the head is replaced; the other way round the
  // rest of the free list would be lost.
  next = std::move(_cachedTreesHead);
  _cachedTreesHead = rt::Ref<GxQuadTree>(this);
  ++_NUM_CACHED_QUAD_TREES;
}

void GxQuadTree::clearCache() {
  rt::Ref<GxQuadTree> tree = std::move(_cachedTreesHead);
  // Releases one tree per step with its link already taken out, so the destructors do not chain.
  while (tree) {
    rt::Ref<GxQuadTree> after = std::move(tree->next);
    tree = std::move(after);
  }
  _NUM_CACHED_QUAD_TREES = 0;
}

void GxQuadTree::resetStatics() {
  clearCache();
  GxLinkedList::clearCache();
  // An empty snapshot holds null references and zeros, so restoring it clears every field in one
  // go.
  restoreTraversal(Traversal{});
  _list = A_LIST;
}

// Private members and class-wide state are registered here as well, under names that are plain
// strings and do not follow when a C++ member is renamed.
GX_DEFINE_CLASS(GxQuadTree, "gx.system.GxQuadTree") {
  c.field("exists", &GxQuadTree::exists)
      .field("_canSubdivide", &GxQuadTree::_canSubdivide)
      .field("_headA", &GxQuadTree::_headA)
      .field("_tailA", &GxQuadTree::_tailA)
      .field("_headB", &GxQuadTree::_headB)
      .field("_tailB", &GxQuadTree::_tailB)
      .field("_northWestTree", &GxQuadTree::_northWestTree)
      .field("_northEastTree", &GxQuadTree::_northEastTree)
      .field("_southEastTree", &GxQuadTree::_southEastTree)
      .field("_southWestTree", &GxQuadTree::_southWestTree)
      .field("_leftEdge", &GxQuadTree::_leftEdge)
      .field("_rightEdge", &GxQuadTree::_rightEdge)
      .field("_topEdge", &GxQuadTree::_topEdge)
      .field("_bottomEdge", &GxQuadTree::_bottomEdge)
      .field("_halfWidth", &GxQuadTree::_halfWidth)
      .field("_halfHeight", &GxQuadTree::_halfHeight)
      .field("_midpointX", &GxQuadTree::_midpointX)
      .field("_midpointY", &GxQuadTree::_midpointY)
      .field("next", &GxQuadTree::next)
      .method("reset", &GxQuadTree::reset, {0, 0, 0, 0, rt::Value()})
      .method("load", &GxQuadTree::load, {rt::Value(), rt::Value(), rt::Value(), rt::Value()})
      .method("add", &GxQuadTree::add)
      .method("addObject", &GxQuadTree::addObject)
      .method("addToList", &GxQuadTree::addToList)
      .method("execute", &GxQuadTree::execute)
      .method("destroy", &GxQuadTree::destroy)
      .staticMethod("overlapNode", &GxQuadTree::overlapNode)
      .staticMethod("recycle", &GxQuadTree::recycle, {0, 0, 0, 0, rt::Value()})
      .staticMethod("clearCache", &GxQuadTree::clearCache)
      .staticField("divisions", &GxQuadTree::divisions)
      .staticField("_min", &GxQuadTree::_min)
      .staticField("_object", &GxQuadTree::_object)
      .staticField("_objectLeftEdge", &GxQuadTree::_objectLeftEdge)
      .staticField("_objectTopEdge", &GxQuadTree::_objectTopEdge)
      .staticField("_objectRightEdge", &GxQuadTree::_objectRightEdge)
      .staticField("_objectBottomEdge", &GxQuadTree::_objectBottomEdge)
      .staticField("_list", &GxQuadTree::_list)
      .staticField("_useBothLists", &GxQuadTree::_useBothLists)
      .staticField("_processingCallback", &GxQuadTree::_processingCallback)
      .staticField("_notifyCallback", &GxQuadTree::_notifyCallback)
      .staticField("_iterator", &GxQuadTree::_iterator)
      .staticField("_objectHullX", &GxQuadTree::_objectHullX)
      .staticField("_objectHullY", &GxQuadTree::_objectHullY)
      .staticField("_objectHullWidth", &GxQuadTree::_objectHullWidth)
      .staticField("_objectHullHeight", &GxQuadTree::_objectHullHeight)
      .staticField("_checkObjectHullX", &GxQuadTree::_checkObjectHullX)
      .staticField("_checkObjectHullY", &GxQuadTree::_checkObjectHullY)
      .staticField("_checkObjectHullWidth", &GxQuadTree::_checkObjectHullWidth)
      .staticField("_checkObjectHullHeight", &GxQuadTree::_checkObjectHullHeight)
      .staticField("_NUM_CACHED_QUAD_TREES", &GxQuadTree::_NUM_CACHED_QUAD_TREES)
      .staticField("_cachedTreesHead", &GxQuadTree::_cachedTreesHead)
      .constructor<double, double, double, double, rt::Ref<GxQuadTree>>({0, 0, 0, 0, rt::Value()});
}

}  // namespace gx
