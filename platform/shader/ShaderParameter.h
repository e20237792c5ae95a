#pragma once
// A shader's parameters and texture inputs, one per declaration, by name.
#include <string>

#include "platform/shader/ShaderSource.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"
#include "runtime/Record.h"

namespace platform {

using ShaderParameterType = gpu::ParamType;
using ShaderPrecision = gpu::ShaderPrecision;
enum class ShaderFilter : uint8_t { NEAREST, LINEAR };

// A uniform or an attribute. `value` is null or an array of numbers (an
// rt::Array of numbers and bools, a FloatVector or an IntVector): one element
// for a uniform (a vector type: its components), per vertex one or more
// values for an attribute.
class ShaderParameter : public rt::Object {
  GX_CLASS(ShaderParameter, rt::Object)
 public:
  std::string name;
  int32_t index = 0;  // declaration order among the shader's parameters
  ShaderParameterType type = ShaderParameterType::FLOAT;
  bool attribute = false;
  rt::Value value;
  // An attribute array found shorter than its draw was reported once.
  bool shortReported = false;

  void construct() {}
};

// A sampler: the bitmap it reads and how.
class ShaderInput : public rt::Object {
  GX_CLASS(ShaderInput, rt::Object)
 public:
  std::string name;
  int32_t index = 0;  // texture unit
  rt::Ref<rt::Object> input;  // the BitmapData sampled
  ShaderFilter filter = ShaderFilter::NEAREST;

  void construct() {}
};

namespace gpu {
// Reads a parameter value's numbers without copying it.
struct NumberReader {
  const double* floats = nullptr;
  const int32_t* ints = nullptr;
  const rt::Array* array = nullptr;
  size_t size = 0;
  double at(size_t i) const;
};
NumberReader readNumbers(const rt::Value& v);
}  // namespace gpu

}  // namespace platform

GX_DECLARE_ENUM(platform::ShaderParameterType)
GX_DECLARE_ENUM(platform::ShaderPrecision)
GX_DECLARE_ENUM(platform::ShaderFilter)
