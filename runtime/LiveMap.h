#pragma once
// Live views of typed C++ maps, the counterpart of LiveArray.h: a typed map
// read by name (a collection's frames by name, a graphic's collections by
// type) is a runtime map whose look-ups, writes, removals and entry lists go
// to the holder's own storage, the same view on every read while it is held.
// The holder describes its storage once (`MapAccess`); the view keeps its
// holder alive, and once the holder lets the storage go it reads empty and
// ignores writes. Nothing is allocated unless a view is read; `entries()`
// lists the storage afresh on each call. Main thread only.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/LiveArray.h"
#include "runtime/Maps.h"

namespace rt {

// How a view reaches one kind of typed map of a holder. Every call is given
// the holder; a holder without its storage (destroyed) answers as empty.
template <class K>
class MapAccess {
 public:
  using Entry = std::pair<K, Value>;
  virtual ~MapAccess() = default;
  virtual size_t size(Object& holder) const = 0;
  virtual bool find(Object& holder, const K& key, Value& out) const = 0;
  virtual void set(Object& holder, const K& key, const Value& v) const = 0;
  virtual bool remove(Object& holder, const K& key) const = 0;
  virtual void clear(Object& holder) const = 0;
  virtual void list(Object& holder, std::vector<Entry>& out) const = 0;
};

template <class Map>
class LiveMap final : public Map {
 public:
  using Key = typename std::decay_t<decltype(std::declval<typename Map::Entry>().first)>;
  using Entry = typename Map::Entry;

  void construct(Object* holder, const void* tag, std::shared_ptr<const MapAccess<Key>> access) {
    holder_ = holder;
    tag_ = tag;
    access_ = std::move(access);
  }
  ~LiveMap() override {
    if (holder_) detail::forgetLiveView(holder_.get(), tag_);
  }

  bool live() const override { return true; }
  const Value* find(const Key& key) const override {
    if (!holder_ || !access_->find(*holder_, key, found_)) return nullptr;
    return &found_;
  }
  void set(Key key, Value v) override {
    if (holder_) access_->set(*holder_, key, v);
  }
  bool remove(const Key& key) override { return holder_ && access_->remove(*holder_, key); }
  void clear() override {
    if (holder_) access_->clear(*holder_);
  }
  size_t size() const override { return holder_ ? access_->size(*holder_) : 0; }
  const std::vector<Entry>& entries() const override {
    listed_.clear();
    if (holder_) access_->list(*holder_, listed_);
    return listed_;
  }

 private:
  Ref<Object> holder_;
  const void* tag_ = nullptr;
  std::shared_ptr<const MapAccess<Key>> access_;
  mutable Value found_;                // what the last find() answered
  mutable std::vector<Entry> listed_;  // what the last entries() listed
};

// The live view of one typed map of `holder`; `tag` tells the holder's maps
// apart (one per kind of view).
template <class Map>
Value liveMap(Object& holder, const void* tag,
              std::shared_ptr<const MapAccess<typename LiveMap<Map>::Key>> access) {
  if (Object* held = detail::findLiveView(&holder, tag)) return Value(held);
  Ref<LiveMap<Map>> view = New<LiveMap<Map>>(&holder, tag, std::move(access));
  detail::rememberLiveView(&holder, tag, view.get());
  return Value(view);
}

}  // namespace rt
