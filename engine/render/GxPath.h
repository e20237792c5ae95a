#pragma once
// Moves a positioned object along a list of nodes at a constant speed. The
// path never moves the object itself: once per update it points the object's
// velocity at the current node and the object's own motion step moves it.
// Within one step of a node the object is snapped onto it and the path turns
// to the next node; at an end of the list it stops, wraps or turns back by
// its mode. The object calls update while the path is assigned to its `path`
// and `active` is on.
//
// Nodes the path makes come from the point pool; nodes given by reference
// are the caller's. destroy returns every node to the pool either way (the
// pool's own check keeps a node listed twice from going back twice).
#include <optional>

#include "engine/math/GxPoint.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace gx {

class GxObject;

class GxPath : public rt::Object {
  GX_CLASS(GxPath, rt::Object)
 public:
  // Direction modes are tested as bits; either axis flag combines with one.
  static constexpr int32_t FORWARD = 0x000000;
  static constexpr int32_t BACKWARD = 0x000001;
  static constexpr int32_t LOOP_FORWARD = 0x000010;
  static constexpr int32_t LOOP_BACKWARD = 0x000100;
  static constexpr int32_t YOYO = 0x001000;
  static constexpr int32_t HORIZONTAL_ONLY = 0x010000;
  static constexpr int32_t VERTICAL_ONLY = 0x100000;

  // Scratch for the object's position, shared by every path (main thread).
  static rt::Ref<GxPoint> _point;
  // Made by the render module's boot after the pools; its reset makes a
  // fresh one.
  static void bootStatics();
  static void resetStatics();

  double speed = 0;       // pixels per second, never negative once set
  double angle = 0;       // degrees: 0 up, 90 right, 180 down, -90 left
  bool autoCenter = true;
  bool active = false;
  rt::Ref<rt::Function> onComplete;  // called with the path at every end; may be absent
  int32_t nodeIndex = 0;
  bool finished = false;
  GxObject* object = nullptr;  // not owned: the object owns its path link

  // A copy of the given list (the same points in a new list).
  void construct(rt::Ref<rt::Array> nodes = nullptr);

  rt::Ref<GxObject> get_object() const;
  rt::Ref<rt::Array> get_nodes() const { return _nodes; }
  // Stores the given list itself; an absent one is ignored.
  rt::Ref<rt::Array> set_nodes(rt::Ref<rt::Array> nodes);

  GxPath* reset();
  GxPath* start(rt::Ref<rt::Array> nodes = nullptr, double speed = 100, int32_t mode = FORWARD,
                bool autoRotate = false, bool nodesAsReference = false);
  GxPath* setProperties(double speed = 100, int32_t mode = FORWARD, bool autoRotate = false);
  GxPath* restart();
  GxPath* setNode(int32_t nodeIndex);
  virtual void update(double elapsed);
  void calculateVelocity(const rt::Ref<GxPoint>& node, bool horizontalOnly, bool verticalOnly);
  rt::Ref<GxPoint> advancePath(bool snap = true);
  GxPath* cancel();
  void onEnd();
  void destroy();

  GxPath* add(double x, double y);
  GxPath* addAt(double x, double y, int32_t index);
  GxPath* addPoint(const rt::Ref<GxPoint>& node, bool asReference = false);
  GxPath* addPointAt(const rt::Ref<GxPoint>& node, int32_t index, bool asReference = false);
  rt::Ref<GxPoint> remove(const rt::Ref<GxPoint>& node);
  rt::Ref<GxPoint> removeAt(int32_t index);
  rt::Ref<GxPoint> head() const;
  rt::Ref<GxPoint> tail() const;

 private:
  rt::Ref<rt::Array> _nodes;
  int32_t _mode = FORWARD;
  int32_t _inc = 1;
  bool _autoRotate = false;
  std::optional<bool> _wasObjectImmovable;
  bool _firstUpdate = false;

  int32_t count() const { return _nodes ? _nodes->length() : 0; }
  rt::Ref<GxPoint> nodeAt(int32_t index) const;
  // _point = the object's position, its centre with autoCenter.
  void readPosition();
  // The end-of-list rule of the mode; true when an end was reached.
  bool wrapIndex();
  void insertNode(const rt::Ref<GxPoint>& node, int32_t index);
};

}  // namespace gx
