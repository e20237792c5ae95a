#pragma once
// The quad tree of the facade's overlap test (GxG.overlap, GxG.collide): a
// root over the world bounds is loaded with one or two objects or groups,
// executed (every pair whose movement hulls overlap goes to the process and
// notify callbacks) and destroyed again, which returns the tree, its
// quadrants and its list nodes to the class-wide free lists. Each node keeps
// list A (the first group) and list B (the second); a quadrant starts with
// copies of its parent's lists.
//
// All traversal state is class-wide. A callback may start another test:
// the facade saves that state around every test (saveTraversal /
// restoreTraversal), so the outer test goes on as if nothing had run.
// Trees are never freed during a run, only kept in the free list.
#include "engine/math/GxRect.h"
#include "engine/render/GxLinkedList.h"
#include "runtime/Value.h"

namespace gx {

class GxBasic;
class GxGroup;
class GxObject;

class GxQuadTree : public GxRect {
  GX_CLASS(GxQuadTree, GxRect)
 public:
  static constexpr int32_t A_LIST = 0;
  static constexpr int32_t B_LIST = 1;

  bool exists = false;

  // The subdivision divisor of the next root (GxG.worldDivisions; below 1
  // counts as 1) and the size at or below which a node is not divided.
  static int32_t divisions;
  static int32_t _min;

  static int32_t _NUM_CACHED_QUAD_TREES;
  static rt::Ref<GxQuadTree> _cachedTreesHead;

  // What a test in progress keeps class-wide, saved around a nested test.
  struct Traversal {
    rt::Ref<GxObject> object;
    double objectLeftEdge, objectTopEdge, objectRightEdge, objectBottomEdge;
    int32_t list;
    bool useBothLists;
    rt::Value processingCallback, notifyCallback;
    rt::Ref<GxLinkedList> iterator;
    double objectHullX, objectHullY, objectHullWidth, objectHullHeight;
    double checkObjectHullX, checkObjectHullY, checkObjectHullWidth, checkObjectHullHeight;
  };
  static Traversal saveTraversal();
  static void restoreTraversal(Traversal&& saved);

  void construct(double x = 0, double y = 0, double width = 0, double height = 0,
                 const rt::Ref<GxQuadTree>& parent = nullptr);
  ~GxQuadTree() override;

  // The first free tree reset to the region, else a new one.
  static rt::Ref<GxQuadTree> recycle(double x, double y, double width, double height,
                                     const rt::Ref<GxQuadTree>& parent = nullptr);
  void reset(double x, double y, double width, double height, const rt::Ref<GxQuadTree>& parent = nullptr);
  void load(const rt::Ref<GxBasic>& objectOrGroup1, const rt::Ref<GxBasic>& objectOrGroup2 = nullptr,
            const rt::Value& notifyCallback = rt::Value(), const rt::Value& processCallback = rt::Value());
  void add(const rt::Ref<GxBasic>& objectOrGroup, int32_t list);
  // Whether any pair counted.
  bool execute();
  // Releases the lists and quadrants, then the tree itself, into the free lists.
  void destroy() override;
  // Empties the free list of trees (and releases what they still hold).
  static void clearCache();
  // Empties both free lists and clears the traversal state (tests);
  // divisions and _min keep their values.
  static void resetStatics();

 private:
  bool _canSubdivide = false;
  rt::Ref<GxLinkedList> _headA, _tailA, _headB, _tailB;
  rt::Ref<GxQuadTree> _northWestTree, _northEastTree, _southEastTree, _southWestTree;
  double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
  double _halfWidth = 0, _halfHeight = 0;
  double _midpointX = 0, _midpointY = 0;
  rt::Ref<GxQuadTree> next;  // the free list's link

  static rt::Ref<GxObject> _object;
  static double _objectLeftEdge, _objectTopEdge, _objectRightEdge, _objectBottomEdge;
  static int32_t _list;
  static bool _useBothLists;
  static rt::Value _processingCallback;
  static rt::Value _notifyCallback;
  static rt::Ref<GxLinkedList> _iterator;
  static double _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight;
  static double _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight;

  // Places _object below this node.
  void addObject();
  // Appends _object to this node's _list and to every existing descendant's.
  void addToList();
  // The pair test of _object against the list from _iterator on.
  static bool overlapNode();

  // Places one object when it exists and may collide.
  void addOneObject(GxObject& object);
  // The objects of a group, nested groups and sprite groups included.
  void addGroup(GxGroup& group);
  // Appends object to the list whose tail is given.
  static void append(rt::Ref<GxLinkedList>& tail, const rt::Ref<GxObject>& object);
  static void copyList(const GxLinkedList* from, rt::Ref<GxLinkedList>& tail);
  // Creates the quadrant when missing, then places _object in it.
  void addToQuadrant(rt::Ref<GxQuadTree>& quadrant, double x, double y);
  // Whether _object may still be paired: a destroyed object lost its motion points.
  static bool pairable(const GxObject& object);
  static void computeHull(const GxObject& object, double& x, double& y, double& width, double& height);
};

}  // namespace gx
