#pragma once
// A byte buffer with a read position: what getPixels answers and what image
// decoding takes.
#include <cstdint>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace platform {

class ByteArray : public rt::Object {
  GX_CLASS(ByteArray, rt::Object)
 public:
  std::vector<uint8_t> bytes;
  int32_t position = 0;

  void construct() {}
  void construct(std::vector<uint8_t> b) { bytes = std::move(b); }
  int32_t get_length() const { return int32_t(bytes.size()); }
  int32_t get_bytesAvailable() const;
  // The byte at the read position (then one further). Past the end it gives 0,
  // like a pixel read outside a bitmap: a caller scanning a clipped getPixels
  // result then sees transparent pixels instead of failing.
  int32_t readUnsignedByte();
  int32_t get(int32_t index) const { return index >= 0 && size_t(index) < bytes.size() ? bytes[size_t(index)] : 0; }
};

}  // namespace platform
