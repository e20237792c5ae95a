#pragma once
// Maps by string, integer and object key (the object key by identity), shared
// by reference like arrays. Entries keep their insertion order.
#include <string>

#include "runtime/OrderedMap.h"

namespace rt {

class StringMap final : public Object, public OrderedMap<std::string> {
 public:
  ObjectKind kind() const override { return ObjectKind::StringMap; }
  std::string toString() const override { return text(); }
};

class IntMap final : public Object, public OrderedMap<int32_t> {
 public:
  ObjectKind kind() const override { return ObjectKind::IntMap; }
  std::string toString() const override { return text(); }
};

class ObjectMap final : public Object, public OrderedMap<Ref<Object>> {
 public:
  ObjectKind kind() const override { return ObjectKind::ObjectMap; }
  std::string toString() const override { return text(); }
};

}  // namespace rt
