#pragma once
// Test support for the save format: a fixture class and enumeration, a
// resolver that knows only them, deep equality of dynamic values, and a cycle
// breaker so values that hold themselves are freed at the end of a test.
#include <string_view>

#include "engine/util/Unserializer.h"
#include "runtime/Runtime.h"

namespace sfx {

enum class Shape { Circle, Rect };

// A class whose constructor leaves a mark, so tests see that reading an
// instance never runs it.
class Pet : public rt::Object {
  GX_CLASS(Pet, rt::Object)
 public:
  static int32_t constructed;
  std::string name;
  int32_t age = 0;
  rt::Value toy;
  void construct() { ++constructed; }
};

class FixtureResolver final : public gx::UnserializerResolver {
 public:
  rt::Value resolveClass(std::string_view name) override;
  const rt::EnumInfo* resolveEnum(std::string_view name) override;
};

void boot();
const rt::EnumInfo& shapeInfo();
bool deepEqual(const rt::Value& a, const rt::Value& b);
// Empties every container reachable from v (a value that holds itself is
// otherwise never freed).
void breakCycles(const rt::Value& v);

}  // namespace sfx

GX_DECLARE_ENUM(sfx::Shape)
