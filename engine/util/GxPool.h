#pragma once
// A last-in, first-out store of released objects of one type, so that
// per-frame maths reuses points and rectangles instead of allocating them.
//
// Storage only grows: entries at _count and above are stale references to
// objects that were handed out (get never clears them; clear returns them).
// After warm-up, get and putUnsafe cost a few field operations and allocate
// nothing. New objects come from the class value _class, through its
// no-argument constructor by name; a missing class, or one whose instances
// are not T, makes get on an empty pool answer null.
//
// Each instance is a class of its own by name: GxPool<GxPoint> is
// "gx.util.GxPool_gx_math_GxPoint"; GxPool<IGxDestroyable> is the untyped
// "gx.util.GxPool".
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/util/IGxDestroyable.h"
#include "engine/util/IGxPool.h"
#include "runtime/Reflect.h"

namespace gx {

template <class T>
class GxPool : public rt::Object, public IGxPool {
  static_assert(std::is_base_of_v<IGxDestroyable, T>, "pooled objects implement IGxDestroyable");
  GX_CLASS(GxPool, rt::Object)
 public:
  void construct(rt::Value cls = rt::Value()) { _class = std::move(cls); }
  // A pool making instances of T itself.
  static rt::Ref<GxPool> create() { return rt::New<GxPool>(rt::classValueOf<T>()); }

  // An available object (the one released last), or a new one. A new one
  // also makes room in the storage for its return, so that objects made at
  // a scene's start (every note's points) come back later without the
  // storage growing on the frame they do.
  rt::Ref<T> get() {
    ++_out;
    if (_count == 0) {
      if (_pool.capacity() < size_t(_out)) _pool.reserve(std::max(size_t(_out), _pool.capacity() * 2));
      return make();
    }
    --_count;
    return _pool[size_t(_count)];
  }

  // Gives an object back, at most once while it is available (searches the
  // whole storage by identity; an available object is not emptied again).
  void put(const rt::Ref<T>& obj) {
    if (!obj) return;
    for (size_t i = 0; i < _pool.size(); ++i) {
      if (_pool[i].get() == obj.get()) {
        if (i < size_t(_count)) return;
        break;
      }
    }
    putUnsafe(obj);
  }

  // Gives an object back without checking: releasing one object twice makes
  // it available twice (points and rectangles guard this with _inPool).
  void putUnsafe(const rt::Ref<T>& obj) {
    // An object kept inside its owner's allocation lives as long as the
    // owner: it is never handed out again.
    if (!obj || rt::detail::objectOf(obj.get())->interior()) return;
    rt::Ref<T> hold = obj;  // destroy may drop the caller's reference
    hold->destroy();
    if (_out > 0) --_out;
    store(std::move(hold));
  }

  void preAllocate(int32_t n) override {
    for (int32_t i = 0; i < n; ++i) store(make());
  }

  rt::Ref<rt::Array> clear() override {
    _count = 0;
    std::vector<rt::Ref<T>> old;
    old.swap(_pool);
    return rt::fromValue<rt::Ref<rt::Array>>(rt::toValue(old));
  }

  int32_t get_length() const { return _count; }

  static std::string className() {
    if constexpr (std::is_same_v<T, IGxDestroyable>) {
      return "gx.util.GxPool";
    } else {
      std::string name = T::staticClass().name();
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return "gx.util.GxPool_" + name;
    }
  }

 private:
  std::vector<rt::Ref<T>> _pool;
  rt::Value _class;
  int32_t _count = 0;
  int32_t _out = 0;  // handed out by get and not given back yet (a guess: others may be given back too)

  rt::Ref<T> make() const {
    if (_class.isNull()) return nullptr;
    return rt::fromValue<rt::Ref<T>>(rt::createInstance(_class, {}));
  }
  void store(rt::Ref<T> obj) {
    if (size_t(_count) == _pool.size()) _pool.push_back(std::move(obj));
    else _pool[size_t(_count)] = std::move(obj);
    ++_count;
  }
};

template <class T>
const rt::ClassInfo& GxPool<T>::staticClass() {
  static const rt::ClassInfo* info = rt::ClassBuilder<GxPool<T>>::build(className());
  return *info;
}

template <class T>
void GxPool<T>::describe(rt::ClassBuilder<GxPool<T>>& c) {
  c.template implements<IGxPool>()
      .field("_pool", &GxPool::_pool)
      .field("_class", &GxPool::_class)
      .field("_count", &GxPool::_count)
      .property("length", &GxPool::get_length)
      .method("get", &GxPool::get)
      .method("put", &GxPool::put)
      .method("putUnsafe", &GxPool::putUnsafe)
      .method("preAllocate", &GxPool::preAllocate)
      .method("clear", &GxPool::clear)
      .method("get_length", &GxPool::get_length)
      .template constructor<rt::Value>();
}

// The untyped pool: any IGxDestroyable, emptied through that interface.
using GxPoolAny = GxPool<IGxDestroyable>;

}  // namespace gx
