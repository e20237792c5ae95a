#pragma once
// The storage of the keyed maps: entries in insertion order (so a map written
// out and read back lists its entries the same way) with a hash index once
// it holds more than a few entries (below that a walk of the entries finds a
// key, and a small map, such as a sprite's table of animations, costs one
// allocation instead of three).
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/TextForm.h"
#include "runtime/Value.h"

namespace rt {

// How a key is hashed: by value (a value key below).
template <class K>
struct MapKey {
  using Index = K;
  static const K& index(const K& k) noexcept { return k; }
  static std::string text(const K& k) { return Value(k).toString(); }
};
// Any value as a key (the save format's object-keyed map): an object by
// identity, any other value by value, a whole float equal to its integer.
struct ValueIndex {
  Value key;
  bool operator==(const ValueIndex& o) const noexcept {
    if (key.isObject() || o.key.isObject()) return key.asObject() == o.key.asObject();
    if (key.isNumber() && o.key.isNumber()) {
      const double a = key.asNumber(), b = o.key.asNumber();
      return a == b || (a != a && b != b);  // NaN finds itself again
    }
    return key == o.key;
  }
};
struct ValueIndexHash {
  size_t operator()(const ValueIndex& i) const noexcept {
    const Value& v = i.key;
    if (v.isObject()) return std::hash<const void*>()(v.asObject());
    if (v.isString()) return std::hash<std::string>()(v.asString());
    if (v.isNumber()) {
      const double d = v.asNumber();
      return d == 0 || d != d ? 0 : std::hash<double>()(d);  // -0 and 0 alike, every NaN alike
    }
    if (v.isBool()) return v.asBool() ? 1 : 2;
    return 3;
  }
};
template <>
struct MapKey<Value> {
  using Index = ValueIndex;
  static ValueIndex index(const Value& k) { return ValueIndex{k}; }
  static std::string text(const Value& k) { return k.toString(); }
};

template <class K>
struct MapHash {
  using type = std::hash<typename MapKey<K>::Index>;
};
template <>
struct MapHash<Value> {
  using type = ValueIndexHash;
};

// A live view of a typed C++ map (LiveMap.h) overrides the virtual calls and
// keeps nothing of its own, so code that may meet a map read by name goes
// through them (entries() included).
template <class K>
class OrderedMap {
 public:
  using Entry = std::pair<K, Value>;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& o) : entries_(o.entries_), index_(o.index_ ? std::make_unique<Index>(*o.index_) : nullptr) {}
  OrderedMap& operator=(const OrderedMap& o) {
    if (this != &o) {
      entries_ = o.entries_;
      index_ = o.index_ ? std::make_unique<Index>(*o.index_) : nullptr;
    }
    return *this;
  }
  virtual ~OrderedMap() = default;
  virtual const Value* find(const K& key) const {
    const size_t at = position(key);
    return at == npos ? nullptr : &entries_[at].second;
  }
  bool exists(const K& key) const { return find(key) != nullptr; }
  // The stored value, or null when absent.
  Value get(const K& key) const {
    const Value* v = find(key);
    return v ? *v : Value();
  }
  virtual void set(K key, Value v) {
    if (const size_t at = position(key); at != npos) {
      entries_[at].second = std::move(v);
      return;
    }
    if (index_) index_->emplace(MapKey<K>::index(key), entries_.size());
    entries_.emplace_back(std::move(key), std::move(v));
    if (!index_ && entries_.size() > kWalked) {
      index_ = std::make_unique<Index>();
      for (size_t i = 0; i < entries_.size(); ++i) index_->emplace(MapKey<K>::index(entries_[i].first), i);
    }
  }
  virtual bool remove(const K& key) {
    const size_t at = position(key);
    if (at == npos) return false;
    entries_.erase(entries_.begin() + ptrdiff_t(at));
    if (index_) {
      index_->erase(MapKey<K>::index(key));
      for (auto& e : *index_)
        if (e.second > at) --e.second;
    }
    return true;
  }
  virtual void clear() {
    entries_.clear();
    index_.reset();
  }
  virtual size_t size() const { return entries_.size(); }
  virtual const std::vector<Entry>& entries() const { return entries_; }
  // True for a live view of a typed map.
  virtual bool live() const { return false; }

  // "{k => v, ...}"
  std::string text() const {
    textform::Guard guard;
    if (guard.tooDeep()) return "{...}";
    std::string s = "{";
    bool first = true;
    for (const auto& e : entries()) {
      if (!first) s += ", ";
      first = false;
      if (!guard.append(s, MapKey<K>::text(e.first) + " => " + e.second.toString())) {
        s += "...";
        break;
      }
    }
    return s + "}";
  }

 private:
  using Index = std::unordered_map<typename MapKey<K>::Index, size_t, typename MapHash<K>::type>;
  static constexpr size_t kWalked = 8;
  static constexpr size_t npos = size_t(-1);

  std::vector<Entry> entries_;
  // Made when the map grows past kWalked entries, kept until cleared.
  std::unique_ptr<Index> index_;

  size_t position(const K& key) const {
    if (index_) {
      auto it = index_->find(MapKey<K>::index(key));
      return it == index_->end() ? npos : it->second;
    }
    const auto& wanted = MapKey<K>::index(key);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (MapKey<K>::index(entries_[i].first) == wanted) return i;
    return npos;
  }
};

}  // namespace rt
