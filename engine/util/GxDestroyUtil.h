#pragma once
// Release functions that act only on what exists and return null, so a
// caller clears its reference in the same statement:
//   sprite = GxDestroyUtil::destroy(sprite);
#include <vector>

#include "engine/util/IGxPooled.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Record.h"

namespace gx {

class GxDestroyUtil : public rt::Object {
  GX_CLASS(GxDestroyUtil, rt::Object)
 public:
  template <class T>
  static rt::Ref<T> destroy(rt::Ref<T> o) {
    if (o) o->destroy();
    return nullptr;
  }

  // destroy on every element that is not null, in order, then empties the list.
  template <class T>
  static std::vector<rt::Ref<T>>* destroyArray(std::vector<rt::Ref<T>>* a) {
    releaseAll(a, [](const rt::Ref<T>& o) { destroy(o); });
    return nullptr;
  }

  // Back to its pool.
  template <class T>
  static rt::Ref<T> put(rt::Ref<T> o) {
    if (o) o->put();
    return nullptr;
  }

  template <class T>
  static std::vector<rt::Ref<T>>* putArray(std::vector<rt::Ref<T>>* a) {
    releaseAll(a, [](const rt::Ref<T>& o) { put(o); });
    return nullptr;
  }

  // Frees a bitmap's pixels when it exists.
  static rt::Ref<platform::BitmapData> dispose(const rt::Ref<platform::BitmapData>& b) {
    if (b) b->dispose();
    return nullptr;
  }
  // The bitmap when it is exactly width x height; otherwise it is disposed
  // (when it exists) and the result is null.
  static rt::Ref<platform::BitmapData> disposeIfNotEqual(const rt::Ref<platform::BitmapData>& b, double width,
                                                         double height) {
    if (!b) return nullptr;
    if (b->get_width() == width && b->get_height() == height) return b;
    b->dispose();
    return nullptr;
  }

  // Takes the child out of the parent when both exist and the child is one of
  // the parent's own children (a deeper descendant is left alone: the parent
  // cannot remove it). Returns null.
  static rt::Ref<platform::DisplayObject> removeChild(const rt::Ref<platform::DisplayObjectContainer>& parent,
                                                      const rt::Ref<platform::DisplayObject>& child) {
    if (parent && child && child->get_parent() == parent.get()) parent->removeChild(child);
    return nullptr;
  }

  // The runtime forms: elements that are not IGxDestroyable (IGxPooled) are
  // skipped.
  static rt::Value destroyValue(const rt::Value& o);
  static rt::Ref<rt::Array> destroyArray(const rt::Ref<rt::Array>& a);
  static rt::Value putValue(const rt::Value& o);
  static rt::Ref<rt::Array> putArray(const rt::Ref<rt::Array>& a);

 private:
  // The same over a runtime array (a live view walked through a copy).
  static void releaseElements(const rt::Ref<rt::Array>& a, rt::Value (*release)(const rt::Value&));
  // Releases each element in order (by index: a release may look at the
  // list), then empties it.
  template <class E, class Release>
  static void releaseAll(std::vector<E>* a, Release release) {
    if (!a) return;
    for (size_t i = 0; i < a->size(); ++i) release(E((*a)[i]));
    a->clear();
  }
};

}  // namespace gx
