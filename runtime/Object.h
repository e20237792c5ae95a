#pragma once
// The root of every runtime object. An object knows its class record, carries
// its reference count and is freed only when the last Ref lets go: destroy()
// in engine classes is a state change, never a free. An interior object (one
// kept inside another object's allocation) counts on its owner instead.
#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/Ref.h"

namespace rt {

class ClassInfo;

// What kind of dynamic object this is: instances of classes, plain records,
// arrays, function values, class and enum values, and the containers the save
// format carries (maps by string, integer or object key, linked lists, dates,
// byte buffers).
enum class ObjectKind : uint8_t {
  Instance,
  Record,
  Array,
  Function,
  ClassValue,
  EnumValue,
  StringMap,
  IntMap,
  ObjectMap,
  List,
  Date,
  Bytes,
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The class record; runtime-internal kinds (records, arrays, ...) answer the
  // hidden root record.
  virtual const ClassInfo& classInfo() const;
  virtual ObjectKind kind() const { return ObjectKind::Instance; }
  // Interfaces reach their implementing object through this.
  virtual Object* self() { return this; }
  // Text form; classes without one print their unqualified class name.
  virtual std::string toString() const;
  // The root's constructor body; every class's construct(...) calls its base's.
  void construct() {}

  void retainRef() const noexcept { countHolder().refs_.fetch_add(1, std::memory_order_relaxed); }
  void releaseRef() const noexcept {
    const Object& holder = countHolder();
    if (holder.refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete &holder;
  }
  int32_t refCount() const noexcept { return countHolder().refs_.load(std::memory_order_relaxed); }

  // An object stored inside another object's allocation (a member of it,
  // runtime/Interior.h): from now on its references count on the owner, so
  // that a reference to it keeps the owner alive, and it is freed with the
  // owner. Called once, before any reference to it exists.
  void makeInteriorOf(const Object& owner) noexcept {
    interiorOffset_ = int32_t(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(&owner));
  }
  bool interior() const noexcept { return interiorOffset_ != 0; }
  // The object whose count this one's references change: itself, or the
  // outermost owner of an interior object.
  const Object& countHolder() const noexcept {
    const Object* o = this;
    while (o->interiorOffset_ != 0)
      o = reinterpret_cast<const Object*>(reinterpret_cast<const char*>(o) - o->interiorOffset_);
    return *o;
  }

 private:
  mutable std::atomic<int32_t> refs_{0};
  // Bytes from the owner to this object when it is interior, else 0.
  int32_t interiorOffset_ = 0;
};

// Base of the engine's interfaces (IGxDestroyable, ...): lets a Ref hold an
// interface pointer while counting on the implementing object.
class Interface {
 public:
  virtual ~Interface() = default;
  virtual Object* self() = 0;
};

namespace detail {
inline void retain(Object* o) noexcept { o->retainRef(); }
inline void release(Object* o) noexcept { o->releaseRef(); }
}  // namespace detail

// Two-phase construction: the C++ constructor only zeroes the fields (that is
// also what an empty instance is), then construct(...) runs the class's real
// constructor body with the object complete, so virtual calls made while
// constructing reach the most derived override.
template <class T, class... A>
Ref<T> New(A&&... args) {
  Ref<T> r(new T());
  r->construct(std::forward<A>(args)...);
  return r;
}

}  // namespace rt
