#pragma once
// A sprite's hold of the frame it shows (its `frame`): a reference like a
// Ref, but counted in the frame's count of showing sprites (GxFrame::
// holdShown), which is plain, not atomic. A playing sprite changes frame on
// every frame, and the frames of a sheet are shared by every sprite cut from
// it: each atomic count would wait for the stores before it. Sprites are made
// and used on the main thread only, and nothing else holds a frame this way,
// so the count never sees two threads; the holders together keep one
// reference of the frame's own, which any other thread may share.
//
// By name the slot is the Ref it stands for.
#include <utility>

#include "engine/graphics/frames/GxFrame.h"
#include "runtime/TypeConv.h"

namespace gx {

class GxShownFrame {
 public:
  GxShownFrame() = default;
  GxShownFrame(const GxShownFrame&) = delete;
  GxShownFrame& operator=(const GxShownFrame&) = delete;
  ~GxShownFrame() { *this = nullptr; }

  GxShownFrame& operator=(GxFrame* f) noexcept {
    if (f == p_) return *this;
    if (f) f->holdShown();
    // Let go last: the old frame may be freed, and f may be held through it.
    if (GxFrame* old = std::exchange(p_, f)) old->releaseShown();
    return *this;
  }
  GxShownFrame& operator=(const rt::Ref<GxFrame>& f) noexcept { return *this = f.get(); }
  GxShownFrame& operator=(std::nullptr_t) noexcept { return *this = static_cast<GxFrame*>(nullptr); }

  GxFrame* get() const noexcept { return p_; }
  GxFrame* operator->() const noexcept { return p_; }
  GxFrame& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // A counted reference of its own (by name, and for callers that keep it).
  operator rt::Ref<GxFrame>() const noexcept { return rt::Ref<GxFrame>(p_); }

  bool operator==(const GxFrame* f) const noexcept { return p_ == f; }
  bool operator==(const rt::Ref<GxFrame>& f) const noexcept { return p_ == f.get(); }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

 private:
  GxFrame* p_ = nullptr;
};

}  // namespace gx

namespace rt {
template <>
struct ToValue<gx::GxShownFrame> {
  static Value get(const gx::GxShownFrame& f) noexcept { return f ? Value(static_cast<Object*>(f.get())) : Value(); }
};
template <>
struct FromValue<gx::GxShownFrame> {
  static Ref<gx::GxFrame> get(const Value& v) noexcept { return FromValue<Ref<gx::GxFrame>>::get(v); }
};
}  // namespace rt
