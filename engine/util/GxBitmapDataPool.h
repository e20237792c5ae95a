#pragma once
// A small cache of spare bitmaps, most recently returned first, so code that
// needs scratch bitmaps every frame reuses them. Static only, main thread.
#include <optional>

#include "platform/bitmap/BitmapData.h"

namespace gx {

// One pooled bitmap in the pool's doubly linked list. `next` owns the node
// toward the tail; `prev` points back without owning, so the list holds no
// reference cycle.
class GxBitmapDataPoolNode : public rt::Object {
  GX_CLASS(GxBitmapDataPoolNode, rt::Object)
 public:
  rt::Ref<platform::BitmapData> bmd;
  GxBitmapDataPoolNode* prev = nullptr;
  rt::Ref<GxBitmapDataPoolNode> next;

  void construct(const rt::Ref<platform::BitmapData>& b = nullptr, const rt::Ref<GxBitmapDataPoolNode>& p = nullptr,
                 const rt::Ref<GxBitmapDataPoolNode>& n = nullptr) {
    bmd = b, prev = p.get(), next = n;
  }
  rt::Ref<GxBitmapDataPoolNode> get_prev() const { return rt::Ref<GxBitmapDataPoolNode>(prev); }
  rt::Ref<GxBitmapDataPoolNode> set_prev(const rt::Ref<GxBitmapDataPoolNode>& p) {
    prev = p.get();
    return p;
  }
};

class GxBitmapDataPool : public rt::Object {
  GX_CLASS(GxBitmapDataPool, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;

  static int32_t maxLength;
  static int32_t length;
  static rt::Ref<GxBitmapDataPoolNode> _head;
  static rt::Ref<GxBitmapDataPoolNode> _tail;
  static rt::Ref<platform::Rectangle> _rect;
  static void bootStatics();
  // Disposes what is pooled and forgets the statics (tests).
  static void resetStatics();

  // The first pooled bitmap of that transparency at least that large
  // (exactly that large with exactSize), refilled over the requested area
  // when a fill colour is given; else a new bitmap filled with the colour or
  // opaque white.
  static Bitmap get(int32_t width, int32_t height, bool transparent = true, std::optional<int32_t> fillColor = {},
                    bool exactSize = false);
  // With a capacity below 1 the bitmap is disposed instead of pooled.
  static void put(const Bitmap& bitmap);
  static void clear();
  static int32_t set_maxLength(int32_t value);

 private:
  static void unlink(GxBitmapDataPoolNode* node);
  static void evictTail();
  static rt::Ref<GxBitmapDataPoolNode> takeNode();
  static void recycle(GxBitmapDataPoolNode* node);
  // Nodes of bitmaps taken back out, kept for the next put so that a reused
  // bitmap goes round without allocating (chained through next).
  static rt::Ref<GxBitmapDataPoolNode> spareNodes_;
};

}  // namespace gx
