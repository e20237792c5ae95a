/*
 * Registers the parameter and input classes with their enums, and gives drawing code one way to
 * read numbers from a script value. readNumbers finds out which kind of container the value holds
 * and records its storage and length; NumberReader::at then fetches single elements as doubles
 * without copying the container.
 */
#include "platform/shader/ShaderParameter.h"

#include "platform/shader/Vectors.h"

GX_DEFINE_ENUM(platform::ShaderParameterType, "stagekit.display.ShaderParameterType", "BOOL", "BOOL2", "BOOL3",
               "BOOL4", "FLOAT", "FLOAT2", "FLOAT3", "FLOAT4", "INT", "INT2", "INT3", "INT4", "MATRIX2X2",
               "MATRIX3X3", "MATRIX4X4")
GX_DEFINE_ENUM(platform::ShaderPrecision, "stagekit.display.ShaderPrecision", "FULL", "FAST")
GX_DEFINE_ENUM(platform::ShaderFilter, "stagekit.display.ShaderFilter", "NEAREST", "LINEAR")

namespace platform {

namespace gpu {

// Indices past the end read as 0, so short data acts as if padded with zeros. This test must come
// first, as a reader with no container has no storage to look at. Booleans in a plain array count
// as 1 or 0.
double NumberReader::at(size_t i) const {
  if (i >= size) return 0;
  if (floats) return floats[i];
  if (ints) return ints[i];
  const rt::Value& v = array->items[i];
  return v.isBool() ? (v.asBool() ? 1.0 : 0.0) : v.asNumber();
}

// A value that is no object or an unsupported one gives back the reader as constructed. For the
// typed vectors the reader borrows the raw storage, so it must not be used after the vector is
// resized or released.
NumberReader readNumbers(const rt::Value& v) {
  NumberReader r;
  rt::Object* o = v.asObject();
  if (!o) return r;
  if (auto* a = dynamic_cast<rt::Array*>(o)) {
    r.array = a;
    r.size = a->items.size();
  } else if (auto* f = dynamic_cast<FloatVector*>(o)) {
    r.floats = f->data.data();
    r.size = f->data.size();
  } else if (auto* n = dynamic_cast<IntVector*>(o)) {
    r.ints = n->data.data();
    r.size = n->data.size();
  }
  return r;
}

}  // namespace gpu

GX_DEFINE_CLASS(ShaderParameter, "stagekit.display.ShaderParameter") {
  c.field("name", &ShaderParameter::name)
      .field("index", &ShaderParameter::index)
      .field("type", &ShaderParameter::type)
      .field("value", &ShaderParameter::value)
      .constructor<>();
}

GX_DEFINE_CLASS(ShaderInput, "stagekit.display.ShaderInput") {
  c.field("name", &ShaderInput::name)
      .field("index", &ShaderInput::index)
      .field("input", &ShaderInput::input)
      .field("filter", &ShaderInput::filter)
      .constructor<>();
}

}  // namespace platform
