#pragma once
// Intrusive, atomically counted references. Every runtime object carries its own
// count, so a raw pointer can always be turned back into a Ref safely.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace rt {

class Object;

namespace detail {
template <class T>
Object* objectOf(T* p) noexcept {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
  } else {
    return p->self();  // an interface: the implementing object answers
  }
}
void retain(Object* o) noexcept;
void release(Object* o) noexcept;
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) { inc(); }
  Ref(const Ref& o) noexcept : p_(o.p_) { inc(); }
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : p_(o.get()) { inc(); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
  ~Ref() { dec(); }

  Ref& operator=(const Ref& o) noexcept {
    if (o.p_ != p_) {
      T* old = p_;
      p_ = o.p_;
      inc();
      if (old) detail::release(detail::objectOf(old));
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      T* old = p_;
      p_ = o.p_;
      o.p_ = nullptr;
      if (old) detail::release(detail::objectOf(old));
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void reset() noexcept {
    T* old = p_;
    p_ = nullptr;
    if (old) detail::release(detail::objectOf(old));
  }
  // Gives up ownership without releasing; used by converting moves.
  T* detach() noexcept { return std::exchange(p_, nullptr); }

  template <class U>
  bool operator==(const Ref<U>& o) const noexcept { return p_ == o.get(); }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
  bool operator==(const T* o) const noexcept { return p_ == o; }

 private:
  void inc() noexcept {
    if (p_) detail::retain(detail::objectOf(p_));
  }
  void dec() noexcept {
    if (p_) detail::release(detail::objectOf(p_));
  }
  T* p_ = nullptr;
};

// Casts a reference along the class hierarchy; null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& u) noexcept {
  return Ref<T>(dynamic_cast<T*>(u.get()));
}

}  // namespace rt
