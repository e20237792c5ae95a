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
// array (a selected chart note is the array inside the chart). A plain array
// keeps its values in `items`; a live view of a typed C++ list (LiveArray.h)
// keeps none and answers the calls below from the holder's own storage, so
// code that may meet a value read by name goes through these calls.
class Array : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Array; }
  std::vector<Value> items;

  void construct() {}
  void construct(std::vector<Value> v) { items = std::move(v); }
  virtual int32_t length() const { return static_cast<int32_t>(items.size()); }
  // Out-of-range reads give null.
  virtual Value get(int32_t i) const { return i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : Value(); }
  // Writes past the end grow the array with nulls; negative indices do nothing.
  virtual void set(int32_t i, Value v);
  virtual void push(Value v) { items.push_back(std::move(v)); }
  // Removes and returns the last element; null when empty.
  virtual Value pop();
  // Inserts before pos; a negative pos counts from the end, both clamped.
  virtual void insert(int32_t pos, Value v);
  // Removes the elements from index `from` up to `to` (both held in range).
  virtual void erase(int32_t from, int32_t to);
  void removeAt(int32_t i) { erase(i, i + 1); }
  // Removes the first element equal to v; false when there is none.
  bool remove(const Value& v);
  // Removes len elements from pos (negative counts from the end) and returns them.
  Ref<Array> splice(int32_t pos, int32_t len);
  int32_t indexOf(const Value& v) const;
  // A copy of the elements, for walks that must not see the array change.
  std::vector<Value> values() const;
  // True for a live view: `items` is unused and the calls above are the way in.
  bool live() const noexcept { return view_; }
  // The elements to walk: `items` itself, or for a live view a copy made in
  // `scratch` (hot walks pay for nothing but this test).
  const std::vector<Value>& walk(std::vector<Value>& scratch) const {
    if (!view_) return items;
    scratch = values();
    return scratch;
  }
  std::string toString() const override;

 protected:
  bool view_ = false;  // set by a live view
};
inline Ref<Record> newRecord() { return New<Record>(); }
inline Ref<Array> newArray(std::vector<Value> v = {}) { return New<Array>(std::move(v)); }

}  // namespace rt
