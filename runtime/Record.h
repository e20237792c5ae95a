#pragma once
// Plain records (JSON objects, object literals, tween targets, the save data
// object): insertion-ordered fields, shared by reference.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace rt {

class Record final : public Object {
 public:
  using Entry = std::pair<std::string, Value>;
  ObjectKind kind() const override { return ObjectKind::Record; }

  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The stored value, or null when absent.
  Value get(std::string_view name) const;
  const Value* find(std::string_view name) const;
  void set(std::string_view name, Value v);
  bool remove(std::string_view name);
  // Replaces every field at once, in the given order. The names must be
  // distinct: for readers that index the names themselves (a JSON object
  // with many keys would make one set() per key quadratic).
  void setEntries(std::vector<Entry> entries) { entries_ = std::move(entries); }
  std::vector<std::string> keys() const;
  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  std::string toString() const override;

 private:
  std::vector<Entry> entries_;
};

// Array of dynamic values, shared by reference: several holders mutate the same
// array (a selected chart note is the array inside the chart).
class Array final : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Array; }
  std::vector<Value> items;

  void construct() {}
  void construct(std::vector<Value> v) { items = std::move(v); }
  int32_t length() const { return static_cast<int32_t>(items.size()); }
  // Out-of-range reads give null.
  Value get(int32_t i) const { return i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : Value(); }
  // Writes past the end grow the array with nulls.
  void set(int32_t i, Value v);
  void push(Value v) { items.push_back(std::move(v)); }
  std::string toString() const override;
};

inline Ref<Record> newRecord() { return New<Record>(); }
inline Ref<Array> newArray(std::vector<Value> v = {}) { return New<Array>(std::move(v)); }

}  // namespace rt
