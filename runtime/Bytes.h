#pragma once
// A byte buffer, shared by reference.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace rt {

class Bytes final : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Bytes; }
  std::vector<uint8_t> data;

  void construct() {}
  void construct(std::vector<uint8_t> d) { data = std::move(d); }
  static Ref<Bytes> ofString(std::string_view s) { return New<Bytes>(std::vector<uint8_t>(s.begin(), s.end())); }
  int32_t length() const { return static_cast<int32_t>(data.size()); }
  // Out-of-range reads give 0; out-of-range writes do nothing.
  int32_t get(int32_t i) const { return i >= 0 && size_t(i) < data.size() ? data[size_t(i)] : 0; }
  void set(int32_t i, int32_t b) {
    if (i >= 0 && size_t(i) < data.size()) data[size_t(i)] = uint8_t(b);
  }
  // The bytes read as UTF-8 (invalid bytes as U+FFFD).
  std::string toString() const override;
};

}  // namespace rt
