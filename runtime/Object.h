#pragma once
// The root of every runtime object. An object knows its class record, carries
// its reference count and is freed only when the last Ref lets go: destroy()
// in engine classes is a state change, never a free.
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

  void retainRef() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void releaseRef() const noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<int32_t> refs_{0};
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
