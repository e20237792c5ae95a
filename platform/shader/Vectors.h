#pragma once
// The display kit's typed vectors: flat number arrays shared by reference,
// which the drawing calls read without a conversion per element (quads pass
// 4 rectangle and 6 matrix values per quad, thousands of quads per frame).
#include <cstdint>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace platform {

class FloatVector : public rt::Object {
  GX_CLASS(FloatVector, rt::Object)
 public:
  std::vector<double> data;

  void construct() {}
  int32_t get_length() const { return static_cast<int32_t>(data.size()); }
  // Shrinking keeps the capacity, so a vector emptied every frame allocates
  // nothing once it has grown.
  int32_t set_length(int32_t n);
  void push(double v) { data.push_back(v); }
  double get(int32_t i) const { return i >= 0 && size_t(i) < data.size() ? data[size_t(i)] : 0.0; }
  void set(int32_t i, double v);
};

class IntVector : public rt::Object {
  GX_CLASS(IntVector, rt::Object)
 public:
  std::vector<int32_t> data;

  void construct() {}
  int32_t get_length() const { return static_cast<int32_t>(data.size()); }
  int32_t set_length(int32_t n);
  void push(int32_t v) { data.push_back(v); }
  int32_t get(int32_t i) const { return i >= 0 && size_t(i) < data.size() ? data[size_t(i)] : 0; }
  void set(int32_t i, int32_t v);
};

}  // namespace platform
