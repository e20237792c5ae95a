#pragma once
// A linked list of dynamic values, shared by reference.
#include <list>
#include <string>

#include "runtime/Value.h"

namespace rt {

class List final : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::List; }
  std::list<Value> items;

  int32_t length() const { return static_cast<int32_t>(items.size()); }
  void add(Value v) { items.push_back(std::move(v)); }   // at the end
  void push(Value v) { items.push_front(std::move(v)); }  // at the front
  // Removes and returns the first element; null when empty.
  Value pop();
  // Removes the first element equal to v; false when there is none.
  bool remove(const Value& v);
  void clear() { items.clear(); }
  // "{a, b}"
  std::string toString() const override;
};

}  // namespace rt
