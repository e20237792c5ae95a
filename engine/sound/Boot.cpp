#include "engine/sound/Boot.h"

#include "engine/sound/DefaultPreloader.h"
#include "engine/sound/GraphicLogo.h"
#include "engine/sound/GxBasePreloader.h"
#include "engine/sound/GxPreloader.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/sound/GxSoundTray.h"
#include "engine/sound/GxSplash.h"
#include "engine/sound/SoundFrontEnd.h"

namespace gx {

void bootSound() {
  (void)GxSoundGroup::staticClass();
  (void)GxSound::staticClass();
  (void)SoundFrontEnd::staticClass();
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
