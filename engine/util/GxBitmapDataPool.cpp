/*
 * Lends out spare bitmaps from a linked list whose head is the one returned last. get searches
 * from the head and unlinks what it hands over, so the caller then holds a bitmap the pool has
 * forgotten; put adds at the head and evicts from the tail when full. The list nodes circulate
 * separately: recycle parks an emptied node and takeNode hands it to the next put. All state is
 * static, and length must match the linked nodes.
 */
#include "engine/util/GxBitmapDataPool.h"

namespace gx {

using Bitmap = GxBitmapDataPool::Bitmap;
using Node = GxBitmapDataPoolNode;

int32_t GxBitmapDataPool::maxLength = 8;
int32_t GxBitmapDataPool::length = 0;
rt::Ref<Node> GxBitmapDataPool::_head;
rt::Ref<Node> GxBitmapDataPool::_tail;
rt::Ref<platform::Rectangle> GxBitmapDataPool::_rect;
rt::Ref<Node> GxBitmapDataPool::spareNodes_;

void GxBitmapDataPool::bootStatics() {
  // Also called from get, so a fill works even before start-up or after a reset.
  if (!_rect) _rect = rt::New<platform::Rectangle>();
}

void GxBitmapDataPool::resetStatics() {
  // Disposes the pooled bitmaps but leaves the parked nodes, which are released one by one below.
  clear();
  maxLength = 8;
  _rect = nullptr;
  while (spareNodes_) spareNodes_ = rt::Ref<Node>(spareNodes_->next);
}

void GxBitmapDataPool::unlink(Node* node) {
  rt::Ref<Node> keep(node);  // the node may be owned only by its neighbour
  Node* prev = node->prev;
  // Taken before the links change, since the node's own next field is cleared further down.
  rt::Ref<Node> next = node->next;
  // A missing neighbour means the node was at that end, so the head or tail moves instead. For a
  // single node both become null.
  if (next) next->prev = prev;
  else _tail = prev;
  if (prev) prev->next = next;
  else _head = next;
  node->prev = nullptr;
  node->next = nullptr;
  --length;
}

// The node must already be unlinked and still be referenced by the caller. Clearing bmd stops a
// parked node from keeping its bitmap alive.
void GxBitmapDataPool::recycle(Node* node) {
  node->bmd = nullptr;
  node->next = spareNodes_;
  spareNodes_ = node;
}

rt::Ref<Node> GxBitmapDataPool::takeNode() {
  if (!spareNodes_) return rt::New<Node>();
  rt::Ref<Node> n = spareNodes_;
  spareNodes_ = n->next;
  // Cut loose from the parked chain, or the node would drag the remaining spare nodes along.
  n->next = nullptr;
  return n;
}

void GxBitmapDataPool::evictTail() {
  rt::Ref<Node> tail = _tail;
  if (!tail) return;
  // Disposed because nobody is going to receive it, unlike a bitmap handed out by get.
  if (tail->bmd) tail->bmd->dispose();
  unlink(tail.get());
  recycle(tail.get());
}

Bitmap GxBitmapDataPool::get(int32_t width, int32_t height, bool transparent, std::optional<int32_t> fillColor,
                             bool exactSize) {
  for (Node* n = _head.get(); n; n = n->next.get()) {
    const Bitmap& b = n->bmd;
    // A request for 100 x 50 accepts a pooled 128 x 64 bitmap, so without exactSize callers must
    // not take the bitmap's size for the requested one.
    if (!b || b->get_transparent() != transparent || b->get_width() < width || b->get_height() < height) continue;
    if (exactSize && (b->get_width() != width || b->get_height() != height)) continue;
    // A copy is needed: b refers to the node's field, which recycle sets to null.
    Bitmap taken = b;
    rt::Ref<Node> node(n);
    unlink(n);
    recycle(n);
    // Without a fill colour a reused bitmap still shows its old pixels, and with one the pixels
    // beyond the requested area stay as they were.
    if (fillColor) {
      bootStatics();
      _rect->setTo(0, 0, width, height);
      taken->fillRect(_rect, *fillColor);
    }
    return taken;
  }
  return rt::New<platform::BitmapData>(width, height, transparent, fillColor.value_or(-1));
}

void GxBitmapDataPool::put(const Bitmap& bitmap) {
  if (!bitmap) return;
  if (maxLength < 1) {
    // No room at all: the pool would keep nothing, so the bitmap is freed now.
    bitmap->dispose();
    return;
  }
  // One eviction is enough, because set_maxLength trims the list whenever the capacity is lowered
  // through it.
  if (length >= maxLength) evictTail();
  rt::Ref<Node> node = takeNode();
  node->bmd = bitmap;
  node->next = _head;
  if (_head) _head->prev = node.get();
  else _tail = node;
  _head = node;
  ++length;
}

void GxBitmapDataPool::clear() {
  for (Node* n = _head.get(); n; n = n->next.get())
    if (n->bmd) n->bmd->dispose();
  // Unlinking node by node frees a long list without deep recursion.
  while (_tail) unlink(_tail.get());
  // unlink has already counted down to 0 and cleared the head; these lines restate the empty
  // state.
  length = 0;
  _head = nullptr;
}

int32_t GxBitmapDataPool::set_maxLength(int32_t value) {
  // Lowering the limit from 8 to 3 with five pooled bitmaps disposes the two at the tail. The
  // _tail test ends the loop for a negative limit, which length can never get down to.
  if (value != maxLength)
    while (length > value && _tail) evictTail();
  maxLength = value;
  return value;
}

GX_DEFINE_CLASS(GxBitmapDataPoolNode, "gx.util.GxBitmapDataPoolNode") {
  c.field("bmd", &GxBitmapDataPoolNode::bmd)
      .property("prev", &GxBitmapDataPoolNode::get_prev, &GxBitmapDataPoolNode::set_prev)
      .field("next", &GxBitmapDataPoolNode::next)
      .constructor<rt::Ref<platform::BitmapData>, rt::Ref<GxBitmapDataPoolNode>, rt::Ref<GxBitmapDataPoolNode>>();
}

GX_DEFINE_CLASS(GxBitmapDataPool, "gx.util.GxBitmapDataPool") {
  // Described by hand instead of through staticField, so that a write can run code.
  rt::StaticInfo maxLengthInfo;
  maxLengthInfo.name = "maxLength";
  maxLengthInfo.load = [] { return rt::Value(GxBitmapDataPool::maxLength); };
  // Writes by name go through the setter, which evicts what no longer fits.
  maxLengthInfo.store = [](const rt::Value& v) { GxBitmapDataPool::set_maxLength(rt::valueToInt(v)); };
  c.info().addStatic(std::move(maxLengthInfo));
  c.staticField("length", &GxBitmapDataPool::length)
      .staticField("_head", &GxBitmapDataPool::_head)
      .staticField("_tail", &GxBitmapDataPool::_tail)
      .staticField("_rect", &GxBitmapDataPool::_rect)
      .staticMethod("get", &GxBitmapDataPool::get, {rt::Value(), rt::Value(), true, rt::Value(), false})
      .staticMethod("put", &GxBitmapDataPool::put)
      .staticMethod("clear", &GxBitmapDataPool::clear)
      .staticMethod("set_maxLength", &GxBitmapDataPool::set_maxLength);
}

}  // namespace gx
