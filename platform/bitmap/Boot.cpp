#include "platform/bitmap/Boot.h"

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/BlendMode.h"

namespace platform {

void bootBitmap() {
  (void)IBitmapDrawable::staticClass();
  (void)ByteArray::staticClass();
  (void)Image::staticClass();
  (void)BitmapData::staticClass();
  (void)BitmapDataChannel::staticClass();
  (void)rt::EnumTraits<BlendMode>::info();
}

}  // namespace platform
