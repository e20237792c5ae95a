#pragma once
// Helper objects kept inside their owner's own allocation.
//
// A class whose objects each own a few small helper objects (a sprite's
// points, its matrix, its colour transform) keeps each one as a member
// `InteriorRef<T>` instead of a separate heap object: the member holds the
// helper in place, next to the owner's other fields, and a reference slot
// that names it (or any other T given to it, or nothing). The helper in place
// is interior (Object::makeInteriorOf): its references count on its owner,
// so a reference to it keeps the owner alive, and the owner's last reference
// frees both. Code that holds a helper by name (a tween, a script) therefore
// never sees it freed, even after the owner was destroyed and dropped.
//
// The slot counts what it names like a Ref, except an object that lives in
// its own owner's allocation (its own helper, or a sibling one): that would
// be a count of the owner on itself, and such an object lives as long as the
// slot anyway. A stored field of this type reads and writes by name as the
// Ref it stands for (TypeConv.h, ClassBuilder.h).
#include <cstddef>
#include <type_traits>
#include <utility>

#include "runtime/Object.h"
#include "runtime/TypeConv.h"

namespace rt {

template <class T>
class InteriorRef {
 public:
  // Made by the owner's C++ constructor (a default member initialiser
  // `InteriorRef<GxPoint> scale{*this};`): the helper in place is made with
  // the owner and names nothing until `useOwn`.
  explicit InteriorRef(const Object& owner) noexcept { own_.makeInteriorOf(owner); }
  InteriorRef(const InteriorRef&) = delete;
  ~InteriorRef() { drop(); }

  // Names the helper in place, made again by its construct(args...).
  template <class... A>
  T& useOwn(A&&... args) {
    drop();
    own_.construct(std::forward<A>(args)...);
    p_ = &own_;
    return own_;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // A counted reference to what the slot names (it keeps the owner alive
  // when that is the helper in place).
  template <class U, class = std::enable_if_t<std::is_convertible_v<T*, U*>>>
  operator Ref<U>() const noexcept {
    return Ref<U>(p_);
  }
  Ref<T> ref() const noexcept { return Ref<T>(p_); }
  // Whether the slot names its own helper.
  bool isOwn() const noexcept { return p_ == &own_; }
  // The helper in place, whatever the slot names.
  T& own() noexcept { return own_; }
  const T& own() const noexcept { return own_; }

  InteriorRef& operator=(T* p) noexcept {
    if (p == p_) return *this;
    T* old = std::exchange(p_, p);
    if (counts(p)) detail::retain(detail::objectOf(p));
    if (counts(old)) detail::release(detail::objectOf(old));
    return *this;
  }
  template <class U>
  InteriorRef& operator=(const Ref<U>& r) noexcept {
    return *this = static_cast<T*>(r.get());
  }
  // Names what the other slot names (a helper of another owner is counted
  // like any object).
  InteriorRef& operator=(const InteriorRef& other) noexcept { return *this = other.get(); }
  template <class U>
  InteriorRef& operator=(const InteriorRef<U>& other) noexcept {
    return *this = static_cast<T*>(other.get());
  }
  InteriorRef& operator=(std::nullptr_t) noexcept {
    drop();
    return *this;
  }

  bool operator==(const T* o) const noexcept { return p_ == o; }
  template <class U>
  bool operator==(const Ref<U>& o) const noexcept {
    return p_ == o.get();
  }
  template <class U>
  bool operator==(const InteriorRef<U>& o) const noexcept {
    return p_ == o.get();
  }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

 private:
  T* p_ = nullptr;
  T own_;

  // Counted unless it lives in this slot's own owner (which the helper in
  // place counts on).
  bool counts(const T* p) const noexcept {
    return p && &detail::objectOf(p)->countHolder() != &own_.countHolder();
  }
  void drop() noexcept {
    T* old = std::exchange(p_, nullptr);
    if (counts(old)) detail::release(detail::objectOf(old));
  }
};

// By name the slot is the Ref it stands for.
template <class T>
struct ToValue<InteriorRef<T>> {
  static Value get(const InteriorRef<T>& r) noexcept { return r ? Value(detail::objectOf(r.get())) : Value(); }
};
template <class T>
struct FromValue<InteriorRef<T>> {
  static Ref<T> get(const Value& v) noexcept { return FromValue<Ref<T>>::get(v); }
};

}  // namespace rt
