#pragma once
// The virtual pad's frame table as embedded bytes: one ASCII line per frame,
// "name = x y width height", for the sprite-sheet reader.
#include <string>

#include "platform/bitmap/ByteArray.h"

namespace gx {

class VirtualInputData : public platform::ByteArray {
  GX_CLASS(VirtualInputData, platform::ByteArray)
 public:
  static const char* const resourceName;
  // The length is ignored: the resource gives the bytes.
  void construct(int32_t length = 0);
  std::string toString() const override { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace gx
