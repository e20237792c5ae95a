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

// How a key is hashed: by value, or an object key by identity.
template <class K>
struct MapKey {
  using Index = K;
  static const K& index(const K& k) noexcept { return k; }
  static std::string text(const K& k) { return Value(k).toString(); }
};
template <>
struct MapKey<Ref<Object>> {
  using Index = const Object*;
  static const Object* index(const Ref<Object>& k) noexcept { return k.get(); }
  static std::string text(const Ref<Object>& k) { return Value(k).toString(); }
};

template <class K>
class OrderedMap {
 public:
  using Entry = std::pair<K, Value>;

  const Value* find(const K& key) const {
    auto it = index_.find(MapKey<K>::index(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool exists(const K& key) const { return find(key) != nullptr; }
  // The stored value, or null when absent.
  Value get(const K& key) const {
    const Value* v = find(key);
    return v ? *v : Value();
  }
  void set(K key, Value v) {
    auto [it, added] = index_.try_emplace(MapKey<K>::index(key), entries_.size());
    if (added) entries_.emplace_back(std::move(key), std::move(v));
    else entries_[it->second].second = std::move(v);
  }
  bool remove(const K& key) {
    auto it = index_.find(MapKey<K>::index(key));
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + ptrdiff_t(at));
    for (auto& e : index_)
      if (e.second > at) --e.second;
    return true;
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }

  // "{k => v, ...}"
  std::string text() const {
    textform::Guard guard;
    if (guard.tooDeep()) return "{...}";
    std::string s = "{";
    bool first = true;
    for (const auto& e : entries_) {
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
  std::unordered_map<typename MapKey<K>::Index, size_t> index_;
};

}  // namespace rt
