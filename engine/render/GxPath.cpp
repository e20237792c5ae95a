/*
 * Steers an object along a list of points by rewriting its velocity on each update. start or
 * restart picks the first node and the direction; update then measures the distance to the current
 * node, and once this step would reach it, advancePath snaps the object there and moves the index
 * on. wrapIndex decides what happens past either end of the list and calls onEnd when the run is
 * over, before onComplete is told. All paths share one static scratch point, so readPosition must
 * fill it before calculateVelocity reads it.
 */
#include "engine/render/GxPath.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GxObject.h"
#include "engine/util/GxDestroyUtil.h"

namespace gx {

rt::Ref<GxPoint> GxPath::_point;

// Does nothing while the point pool is missing or once the scratch point is held, so repeated
// calls are harmless.
void GxPath::bootStatics() {
  if (!_point && GxPoint::_pool) _point = GxPoint::get();
}

void GxPath::resetStatics() {
  _point = nullptr;
  bootStatics();
}

void GxPath::construct(rt::Ref<rt::Array> nodes) {
  rt::Object::construct();
  // The array is copied, so nodes added or removed here leave the caller's array alone.
  _nodes = nodes ? rt::newArray(nodes->items) : rt::newArray();
  autoCenter = true;
  _inc = 1;
}

rt::Ref<GxObject> GxPath::get_object() const { return rt::Ref<GxObject>(object); }

// Unlike construct, keeps the given array itself; null leaves the current nodes in place.
rt::Ref<rt::Array> GxPath::set_nodes(rt::Ref<rt::Array> nodes) {
  if (nodes) _nodes = nodes;
  return _nodes;
}

GxPath* GxPath::reset() {
  autoCenter = true;
  return this;
}

GxPath* GxPath::start(rt::Ref<rt::Array> nodes, double speed0, int32_t mode, bool autoRotate, bool nodesAsReference) {
  if (nodes) _nodes = nodesAsReference ? nodes : rt::newArray(nodes->items);
  setProperties(speed0, mode, autoRotate);
  // With no nodes only the speed and mode change; the index and the flags keep their earlier
  // values.
  if (count() > 0) restart();
  return this;
}

GxPath* GxPath::setProperties(double speed0, int32_t mode, bool autoRotate) {
  // The sign is dropped because the direction of travel comes from the mode alone.
  speed = std::fabs(speed0);
  _mode = mode;
  _autoRotate = autoRotate;
  return this;
}

// Rewinds to the first node of the mode's direction. With 4 nodes a backward mode starts at index
// 3 with step -1, the others at 0 with step 1.
GxPath* GxPath::restart() {
  finished = false;
  _firstUpdate = true;
  active = count() > 0;
  if (active) {
    bool backward = (_mode & BACKWARD) || (_mode & LOOP_BACKWARD);
    nodeIndex = backward ? count() - 1 : 0;
    _inc = backward ? -1 : 1;
  }
  return this;
}

// Clamps the index, puts the object on that node and then heads for the one after it. Choosing the
// last node of a plain forward path therefore ends the run and calls onComplete.
GxPath* GxPath::setNode(int32_t index) {
  if (index < 0) index = 0;
  else if (index > count() - 1) index = count() - 1;
  nodeIndex = index;
  advancePath(true);
  return this;
}

rt::Ref<GxPoint> GxPath::nodeAt(int32_t index) const {
  if (!_nodes) return nullptr;
  return rt::Ref<GxPoint>(_nodes->get(index).as<GxPoint>());
}

void GxPath::readPosition() {
  _point->set(object->x, object->y);
  if (autoCenter) _point->add(object->get_width() * 0.5, object->get_height() * 0.5);
}

void GxPath::update(double elapsed) {
  if (!object) return;
  // A completion callback may drop the object's link to this path, and with
  // it the last reference.
  rt::Ref<GxPath> keep(this);
  // Collision separation does not move an immovable object, so it cannot be pushed off the path.
  // The old flag is kept for onEnd to restore.
  if (_firstUpdate) {
    _wasObjectImmovable = object->immovable;
    object->set_immovable(true);
    _firstUpdate = false;
  }
  readPosition();
  rt::Ref<GxPoint> node = nodeAt(nodeIndex);
  // Nodes removed while running, or setNode on an empty path: nothing to
  // steer towards, so the velocity stays as it is.
  if (!node) return;
  double deltaX = node->x - _point->x, deltaY = node->y - _point->y;
  double distance = (_mode & HORIZONTAL_ONLY) ? std::fabs(deltaX)
                    : (_mode & VERTICAL_ONLY) ? std::fabs(deltaY)
                                              : std::sqrt(deltaX * deltaX + deltaY * deltaY);
  // At speed 100 and elapsed 0.02 the step is 2, so a node 1.5 away counts as reached. Snapping to
  // it keeps overshoot from building up.
  if (distance < speed * elapsed) {
    node = advancePath(true);
    // onComplete may have destroyed the path or moved the object elsewhere.
    if (!object || !_nodes || !node) return;
  }
  if (speed == 0) return;
  // Read again, since advancePath may have just moved the object.
  readPosition();
  if (_point->equals(node)) object->velocity->set(0, 0);
  else calculateVelocity(node, (_mode & HORIZONTAL_ONLY) != 0, (_mode & VERTICAL_ONLY) != 0);
  if (_autoRotate) {
    // Any spin left over would turn the object away from the path's angle in the motion step.
    object->angularVelocity = 0;
    object->angularAcceleration = 0;
    object->set_angle(angle);
  }
  // Checked after the callback: if onComplete restarted the path, finished is false again and the
  // new run goes on.
  if (finished) cancel();
}

// Angles count from straight up: 0 is up, 90 right, 180 down, -90 left. In a single-axis mode the
// other velocity component is left untouched, so other motion on that axis goes on.
void GxPath::calculateVelocity(const rt::Ref<GxPoint>& node, bool horizontalOnly, bool verticalOnly) {
  if (!object || !node) return;
  GxPoint& velocity = *object->velocity;
  if (horizontalOnly || _point->y == node->y) {
    velocity.set_x(_point->x < node->x ? speed : -speed);
    angle = velocity.x < 0 ? -90 : 90;
    if (!horizontalOnly) velocity.set_y(0);
  } else if (verticalOnly || _point->x == node->x) {
    velocity.set_y(_point->y < node->y ? speed : -speed);
    angle = velocity.y < 0 ? 0 : 180;
    if (!verticalOnly) velocity.set_x(0);
  } else {
    angle = _point->angleBetween(node);
    // Starts as straight up at full speed, then turns by the angle, so the length stays equal to
    // speed.
    velocity.set(0, -speed);
    velocity.rotate(GxPoint::weak(0, 0), angle);
  }
}

rt::Ref<GxPoint> GxPath::advancePath(bool snap) {
  if (snap && object) {
    if (rt::Ref<GxPoint> node = nodeAt(nodeIndex)) {
      // With autoCenter a node at x 100 and a width of 20 put the object's left edge at 90. An
      // axis the mode excludes is not snapped.
      if (!(_mode & VERTICAL_ONLY))
        object->set_x(node->x - (autoCenter ? object->get_width() * 0.5 : 0));
      if (!(_mode & HORIZONTAL_ONLY))
        object->set_y(node->y - (autoCenter ? object->get_height() * 0.5 : 0));
    }
  }
  nodeIndex += _inc;
  if (wrapIndex() && onComplete) {
    // The local reference keeps the function alive if the callback clears or replaces onComplete.
    rt::Ref<rt::Function> callback = onComplete;
    rt::call(rt::Value(callback), {rt::Value(rt::Ref<GxPath>(this))});
  }
  // Looked up after the callback, so an index it changed is respected.
  return nodeAt(nodeIndex);
}

// True when the index ran past an end, which for the loop modes means every lap and for YOYO every
// turn.
bool GxPath::wrapIndex() {
  const int32_t n = count();
  if (_mode & BACKWARD) {
    if (nodeIndex >= 0) return false;
    nodeIndex = 0;
    onEnd();
  } else if (_mode & LOOP_FORWARD) {
    if (nodeIndex < n) return false;
    nodeIndex = 0;
  } else if (_mode & LOOP_BACKWARD) {
    if (nodeIndex >= 0) return false;
    nodeIndex = n > 0 ? n - 1 : 0;
  } else if (_mode & YOYO) {
    if (_inc > 0 && nodeIndex >= n) {
      // The end node was just visited, so the turn goes to its neighbour: with 3 nodes, index 3
      // becomes 1, and later -1 also becomes 1. A single node gives 0 both ways.
      nodeIndex = std::max(0, n - 2);
    } else if (_inc <= 0 && nodeIndex < 0) {
      nodeIndex = std::max(0, std::min(1, n - 1));
    } else {
      return false;
    }
    _inc = -_inc;
  } else {
    if (nodeIndex < n) return false;
    nodeIndex = n - 1;
    onEnd();
  }
  return true;
}

void GxPath::onEnd() {
  finished = true;
  active = false;
  if (_wasObjectImmovable && object) object->set_immovable(*_wasObjectImmovable);
  // Cleared so that a second call, as when update cancels a finished path, does not write the flag
  // again.
  _wasObjectImmovable.reset();
}

GxPath* GxPath::cancel() {
  onEnd();
  if (object && object->velocity) object->velocity->set(0, 0);
  return this;
}

void GxPath::destroy() {
  GxDestroyUtil::putArray(_nodes);
  _nodes = nullptr;
  object = nullptr;
  onComplete = nullptr;
}

// A negative index is ignored; one past the end appends.
void GxPath::insertNode(const rt::Ref<GxPoint>& node, int32_t index) {
  if (index < 0 || !_nodes) return;
  auto& items = _nodes->items;
  auto at = size_t(index) < items.size() ? items.begin() + index : items.end();
  items.insert(at, rt::Value(node));
}

GxPath* GxPath::add(double x, double y) { return addAt(x, y, count()); }

GxPath* GxPath::addAt(double x, double y, int32_t index) {
  if (index >= 0) insertNode(GxPoint::get(x, y), index);
  return this;
}

GxPath* GxPath::addPoint(const rt::Ref<GxPoint>& node, bool asReference) {
  return addPointAt(node, count(), asReference);
}

GxPath* GxPath::addPointAt(const rt::Ref<GxPoint>& node, int32_t index, bool asReference) {
  if (index < 0 || !node) return this;
  // By default the node is a pooled copy, so moving the caller's point later does not bend the
  // path.
  insertNode(asReference ? node : GxPoint::get(node->x, node->y), index);
  return this;
}

rt::Ref<GxPoint> GxPath::remove(const rt::Ref<GxPoint>& node) {
  if (!_nodes || !node) return nullptr;
  auto& items = _nodes->items;
  for (auto it = items.begin(); it != items.end(); ++it) {
    // Compares identity, not coordinates, and removes the first match only.
    if (it->as<GxPoint>() == node.get()) {
      items.erase(it);
      return node;
    }
  }
  return nullptr;
}

rt::Ref<GxPoint> GxPath::removeAt(int32_t index) {
  const int32_t n = count();
  if (n == 0) return nullptr;
  // Negative indices count from the end: with 5 nodes, -2 removes index 3, -7 is held at 0, and 9
  // removes index 4.
  if (index >= n - 1) index = n - 1;
  else if (index < 0) index = n + index < 0 ? 0 : n + index;
  rt::Ref<GxPoint> node = nodeAt(index);
  _nodes->items.erase(_nodes->items.begin() + index);
  return node;
}

rt::Ref<GxPoint> GxPath::head() const { return count() > 0 ? nodeAt(0) : nullptr; }

rt::Ref<GxPoint> GxPath::tail() const { return count() > 0 ? nodeAt(count() - 1) : nullptr; }

GX_DEFINE_CLASS(GxPath, "gx.util.GxPath") {
  using P = GxPath;
  // The null default: start called by name without nodes keeps the current ones.
  rt::Value no;
  c.field("_nodes", &P::_nodes)
      .field("speed", &P::speed)
      .field("angle", &P::angle)
      .field("autoCenter", &P::autoCenter)
      .field("active", &P::active)
      .field("onComplete", &P::onComplete)
      .field("nodeIndex", &P::nodeIndex)
      .field("finished", &P::finished)
      .field("_mode", &P::_mode)
      .field("_inc", &P::_inc)
      .field("_autoRotate", &P::_autoRotate)
      .field("_wasObjectImmovable", &P::_wasObjectImmovable)
      .field("_firstUpdate", &P::_firstUpdate)
      .field("object", &P::object)
      .property("nodes", &P::get_nodes, &P::set_nodes)
      .method("get_nodes", &P::get_nodes)
      .method("set_nodes", &P::set_nodes)
      .method("reset", &P::reset)
      .method("start", &P::start, {no, 100.0, FORWARD, false, false})
      .method("setProperties", &P::setProperties, {100.0, FORWARD, false})
      .method("restart", &P::restart)
      .method("setNode", &P::setNode)
      .method("update", &P::update)
      .method("calculateVelocity", &P::calculateVelocity)
      .method("advancePath", &P::advancePath, {true})
      .method("cancel", &P::cancel)
      .method("onEnd", &P::onEnd)
      .method("destroy", &P::destroy)
      .method("add", &P::add)
      .method("addAt", &P::addAt)
      .method("addPoint", &P::addPoint, {no, false})
      .method("addPointAt", &P::addPointAt, {no, no, false})
      .method("remove", &P::remove)
      .method("removeAt", &P::removeAt)
      .method("head", &P::head)
      .method("tail", &P::tail)
      .staticField("FORWARD", &P::FORWARD)
      .staticField("BACKWARD", &P::BACKWARD)
      .staticField("LOOP_FORWARD", &P::LOOP_FORWARD)
      .staticField("LOOP_BACKWARD", &P::LOOP_BACKWARD)
      .staticField("YOYO", &P::YOYO)
      .staticField("HORIZONTAL_ONLY", &P::HORIZONTAL_ONLY)
      .staticField("VERTICAL_ONLY", &P::VERTICAL_ONLY)
      .staticField("_point", &P::_point)
      .constructor<rt::Ref<rt::Array>>({no});
}

}  // namespace gx
