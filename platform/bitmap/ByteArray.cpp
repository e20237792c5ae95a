/*
 * Reads bytes in sequence from a buffer. Since position is an open field that callers can set to
 * any value, both methods check it for negative and past-the-end values before using it.
 */
#include "platform/bitmap/ByteArray.h"

namespace platform {

int32_t ByteArray::get_bytesAvailable() const {
  return position >= 0 && size_t(position) < bytes.size() ? int32_t(bytes.size()) - position : 0;
}

// The position moves only when a byte is read, so repeated reads at the end leave it there.
int32_t ByteArray::readUnsignedByte() {
  if (position < 0 || size_t(position) >= bytes.size()) return 0;
  return bytes[size_t(position++)];
}

GX_DEFINE_CLASS(ByteArray, "stagekit.utils.ByteArray") {
  c.field("position", &ByteArray::position)
      .property("length", &ByteArray::get_length)
      .property("bytesAvailable", &ByteArray::get_bytesAvailable)
      .method("readUnsignedByte", &ByteArray::readUnsignedByte);
}

}  // namespace platform
