#pragma once
// Maps by string, integer and any key (an object key by identity), shared by
// reference like arrays. Entries keep their insertion order. A typed C++ map
// read by name is a live view of one of these kinds (LiveMap.h).
#include <string>

#include "runtime/OrderedMap.h"

namespace rt {

class StringMap : public Object, public OrderedMap<std::string> {
 public:
  ObjectKind kind() const override { return ObjectKind::StringMap; }
  std::string toString() const override { return text(); }
};

class IntMap : public Object, public OrderedMap<int32_t> {
 public:
  ObjectKind kind() const override { return ObjectKind::IntMap; }
  std::string toString() const override { return text(); }
};

class ObjectMap : public Object, public OrderedMap<Value> {
 public:
  ObjectKind kind() const override { return ObjectKind::ObjectMap; }
  std::string toString() const override { return text(); }
};

}  // namespace rt
