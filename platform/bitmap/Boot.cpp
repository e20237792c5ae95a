/*
 * Makes the bitmap, image and drawing types known by asking for each one's class object or
 * enumeration info and discarding the answer. The calls are made for that effect alone, so a new
 * type needs its own line here.
 */
#include "platform/bitmap/Boot.h"

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/BlendMode.h"
#include "platform/bitmap/Graphics.h"

namespace platform {

void bootBitmap() {
  (void)IBitmapDrawable::staticClass();
  (void)ByteArray::staticClass();
  (void)Image::staticClass();
  (void)BitmapData::staticClass();
  (void)BitmapDataChannel::staticClass();
  (void)Graphics::staticClass();
  (void)rt::EnumTraits<BlendMode>::info();
  (void)rt::EnumTraits<CapsStyle>::info();
  (void)rt::EnumTraits<JointStyle>::info();
  (void)rt::EnumTraits<LineScaleMode>::info();
  (void)rt::EnumTraits<GradientType>::info();
  (void)rt::EnumTraits<SpreadMethod>::info();
  (void)rt::EnumTraits<InterpolationMethod>::info();
}

}  // namespace platform
