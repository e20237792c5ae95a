#pragma once
// The storage of the keyed maps: entries in insertion order (so a map written
// out and read back lists its entries the same way) with a hash index.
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

  virtual ~OrderedMap() = default;
  virtual const Value* find(const K& key) const {
    auto it = index_.find(MapKey<K>::index(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool exists(const K& key) const { return find(key) != nullptr; }
  // The stored value, or null when absent.
  Value get(const K& key) const {
    const Value* v = find(key);
    return v ? *v : Value();
  }
  virtual void set(K key, Value v) {
    auto [it, added] = index_.try_emplace(MapKey<K>::index(key), entries_.size());
    if (added) entries_.emplace_back(std::move(key), std::move(v));
    else entries_[it->second].second = std::move(v);
  }
  virtual bool remove(const K& key) {
    auto it = index_.find(MapKey<K>::index(key));
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + ptrdiff_t(at));
    for (auto& e : index_)
      if (e.second > at) --e.second;
    return true;
  }
  virtual void clear() {
    entries_.clear();
    index_.clear();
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
  std::vector<Entry> entries_;
  std::unordered_map<typename MapKey<K>::Index, size_t, typename MapHash<K>::type> index_;
};

}  // namespace rt
