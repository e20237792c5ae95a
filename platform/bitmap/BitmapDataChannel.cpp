/*
 * Registers the four channel flags as static fields. They are passed by address, so they come from
 * namespace constants that last as long as the program.
 */
#include "platform/bitmap/BitmapDataChannel.h"

namespace platform {

namespace {
const int32_t kRed = BitmapDataChannel::RED, kGreen = BitmapDataChannel::GREEN, kBlue = BitmapDataChannel::BLUE,
              kAlpha = BitmapDataChannel::ALPHA;
}

GX_DEFINE_CLASS(BitmapDataChannel, "stagekit.display.BitmapDataChannel") {
  c.staticField("RED", &kRed).staticField("GREEN", &kGreen).staticField("BLUE", &kBlue).staticField("ALPHA", &kAlpha);
}

}  // namespace platform
