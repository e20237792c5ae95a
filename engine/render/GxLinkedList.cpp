#include "engine/render/GxLinkedList.h"

#include "engine/render/GxObject.h"

namespace gx {

int32_t GxLinkedList::_NUM_CACHED_GX_LIST = 0;
rt::Ref<GxLinkedList> GxLinkedList::_cachedListsHead;

GxLinkedList::~GxLinkedList() {
  // A chain lets go one node at a time: the free list can hold a node for
  // every object of the largest test, too many for a recursive release.
  rt::Ref<GxLinkedList> rest = std::move(next);
  while (rest && rest->refCount() == 1) {
    rt::Ref<GxLinkedList> after = std::move(rest->next);
    rest = std::move(after);
  }
}

rt::Ref<GxLinkedList> GxLinkedList::recycle() {
  if (!_cachedListsHead) return rt::New<GxLinkedList>();
  rt::Ref<GxLinkedList> node = _cachedListsHead;
  _cachedListsHead = node->next;
  --_NUM_CACHED_GX_LIST;
  node->exists = true;
  node->next = nullptr;
  return node;
}

void GxLinkedList::destroy() {
  if (!exists) return;
  // Releasing the later nodes first and pushing each on the free list gives
  // the list itself, in order, in front of the old free list: so walk the
  // nodes still in use once and link the last one to the old head.
  GxLinkedList* last = this;
  for (;;) {
    last->object = nullptr;
    last->exists = false;
    ++_NUM_CACHED_GX_LIST;
    if (!last->next || !last->next->exists) break;
    last = last->next.get();
  }
  last->next = std::move(_cachedListsHead);
  _cachedListsHead = rt::Ref<GxLinkedList>(this);
}

void GxLinkedList::clearCache() {
  rt::Ref<GxLinkedList> node = std::move(_cachedListsHead);
  while (node) {
    node->object = nullptr;
    rt::Ref<GxLinkedList> after = std::move(node->next);
    node = std::move(after);
  }
  _NUM_CACHED_GX_LIST = 0;
}

GX_DEFINE_CLASS(GxLinkedList, "gx.system.GxLinkedList") {
  c.implements<IGxDestroyable>()
      .field("object", &GxLinkedList::object)
      .field("next", &GxLinkedList::next)
      .field("exists", &GxLinkedList::exists)
      .method("destroy", &GxLinkedList::destroy)
      .staticMethod("recycle", &GxLinkedList::recycle)
      .staticMethod("clearCache", &GxLinkedList::clearCache)
      .staticField("_NUM_CACHED_GX_LIST", &GxLinkedList::_NUM_CACHED_GX_LIST)
      .staticField("_cachedListsHead", &GxLinkedList::_cachedListsHead)
      .constructor<>();
}

}  // namespace gx
