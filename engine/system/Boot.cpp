/*
 * Asks each overlay class for its class object, which is what gets it registered; the results are
 * discarded because only that side effect matters, and no screen or tray is created here.
 */
#include "engine/system/Boot.h"

#include "engine/system/DefaultPreloader.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GxBasePreloader.h"
#include "engine/system/GxPreloader.h"
#include "engine/system/GxSoundTray.h"
#include "engine/system/GxSplash.h"

namespace gx {

void bootSystem() {
  (void)GxSoundTray::staticClass();
  (void)GxSplash::staticClass();
  (void)DefaultPreloader::staticClass();
  (void)GxBasePreloader::staticClass();
  (void)GxPreloader::staticClass();
  (void)GraphicLogoLight::staticClass();
  (void)GraphicLogoCorners::staticClass();
  (void)GraphicLogo::staticClass();
}

}  // namespace gx
