#pragma once
// One node of the quad tree's singly linked object lists. Nodes are never
// freed during a run: destroy pushes a node (and the rest of its list) on
// the class-wide free list and recycle takes it back, so a warm overlap test
// makes no node. A free node holds no object, so nothing in the free list
// keeps an object alive.
#include "engine/util/IGxDestroyable.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"

namespace gx {

class GxObject;

class GxLinkedList : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxLinkedList, rt::Object)
 public:
  rt::Ref<GxObject> object;
  // The next node of the same list; while the node is free, the next free node.
  rt::Ref<GxLinkedList> next;
  bool exists = false;  // true while in use, false while in the free list

  static int32_t _NUM_CACHED_GX_LIST;
  static rt::Ref<GxLinkedList> _cachedListsHead;

  void construct() {
    rt::Object::construct();
    exists = true;
  }
  ~GxLinkedList() override;

  // The first free node (exists again, no next), else a new one.
  static rt::Ref<GxLinkedList> recycle();
  // Releases this node and every node after it that is still in use; the
  // free list then starts with this node, followed by the rest of its list
  // in order. Nothing happens on a node that is already free.
  void destroy() override;
  // Empties the free list, dropping every free node.
  static void clearCache();
};

}  // namespace gx
