#pragma once
// An allocator whose value-less construct leaves the element as it is, so
// that growing a vector of numbers by `resize` does not first clear storage
// the caller is about to write in full (the draw lists grow their vertex
// stores by the frame's size every frame).
#include <memory>
#include <type_traits>
#include <utility>

namespace platform::gpu {

template <class T, class Base = std::allocator<T>>
class DefaultInitAllocator : public Base {
  using Traits = std::allocator_traits<Base>;

 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
  };

  using Base::Base;

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    Traits::construct(static_cast<Base&>(*this), p, std::forward<Args>(args)...);
  }
};

}  // namespace platform::gpu
