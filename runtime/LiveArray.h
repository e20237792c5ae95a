#pragma once
// Live views of typed C++ lists. A typed list read by name (a camera list, a
// group's members) is an array value that reads and writes the holder's own
// storage: length, index, push, pop, insert, erase and everything built on
// them act on the list itself, and every read while a view is held gives
// that same view, so two reads compare equal. An element written through the
// view is converted by the by-name write rules (an object of the wrong class
// stores null). The view keeps its holder alive; once the holder lets its
// storage go (a destroyed group), the view reads as empty and ignores writes.
// The typed side is untouched: C++ code keeps its vector, and nothing is
// allocated unless a view is read. Main thread only, like the objects it views.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Record.h"
#include "runtime/TypeConv.h"

namespace rt {

namespace detail {
// The held view (a list or a map) of (holder, tag), or null; a view leaves
// the cache when freed. A tag names one kind of view.
Object* findLiveView(const Object* holder, const void* tag) noexcept;
void rememberLiveView(const Object* holder, const void* tag, Object* view);
void forgetLiveView(const Object* holder, const void* tag) noexcept;
}  // namespace detail

template <class T>
class LiveArray final : public Array {
 public:
  using Locate = std::function<std::vector<T>*(Object&)>;

  void construct(Object* holder, const void* tag, Locate locate) {
    holder_ = holder;
    tag_ = tag;
    locate_ = std::move(locate);
    view_ = true;
  }
  ~LiveArray() override {
    if (holder_) detail::forgetLiveView(holder_.get(), tag_);
  }

  int32_t length() const override {
    auto* s = storage();
    return s ? static_cast<int32_t>(s->size()) : 0;
  }
  Value get(int32_t i) const override {
    auto* s = storage();
    if (!s || i < 0 || size_t(i) >= s->size()) return Value();
    if constexpr (std::is_same_v<T, bool>) return Value(bool((*s)[size_t(i)]));  // packed bits
    else return toValue((*s)[size_t(i)]);
  }
  void set(int32_t i, Value v) override {
    auto* s = storage();
    if (!s || i < 0) return;
    if (size_t(i) >= s->size()) s->resize(size_t(i) + 1);
    (*s)[size_t(i)] = FromValue<T>::get(v);
  }
  void push(Value v) override {
    if (auto* s = storage()) s->push_back(FromValue<T>::get(v));
  }
  Value pop() override {
    auto* s = storage();
    if (!s || s->empty()) return Value();
    Value v = get(static_cast<int32_t>(s->size()) - 1);
    s->pop_back();
    return v;
  }
  void insert(int32_t pos, Value v) override {
    auto* s = storage();
    if (!s) return;
    const int32_t n = static_cast<int32_t>(s->size());
    if (pos < 0) pos = pos < -n ? 0 : n + pos;
    if (pos > n) pos = n;
    s->insert(s->begin() + pos, FromValue<T>::get(v));
  }
  void erase(int32_t from, int32_t to) override {
    auto* s = storage();
    if (!s) return;
    const int32_t n = static_cast<int32_t>(s->size());
    from = from < 0 ? 0 : from;
    to = to > n ? n : to;
    if (from < to) s->erase(s->begin() + from, s->begin() + to);
  }

 private:
  std::vector<T>* storage() const { return holder_ ? locate_(*holder_) : nullptr; }

  Ref<Object> holder_;
  const void* tag_ = nullptr;
  Locate locate_;
};

// The live view of a typed list of `holder`. `tag` tells the holder's lists
// apart (the storage's address serves when it is fixed); `locate` gives the
// current storage, or null once the holder has let it go.
template <class T>
Value liveArray(Object& holder, const void* tag, typename LiveArray<T>::Locate locate) {
  if (Object* held = detail::findLiveView(&holder, tag)) return Value(static_cast<Array*>(held));
  Ref<LiveArray<T>> view = New<LiveArray<T>>(&holder, tag, std::move(locate));
  detail::rememberLiveView(&holder, tag, view.get());
  return Value(view);
}

// The live view of a list stored at a fixed place in the holder.
template <class T>
Value liveArray(Object& holder, std::vector<T>& storage) {
  std::vector<T>* at = &storage;
  return liveArray<T>(holder, at, [at](Object&) { return at; });
}

}  // namespace rt
