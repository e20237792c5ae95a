#include "engine/sound/Boot.h"

#include "engine/sound/GxSoundTray.h"
#include "engine/sound/GxSplash.h"
#include "engine/sound/SoundFrontEnd.h"

namespace gx {

void bootSound() {
  (void)SoundFrontEnd::staticClass();
  (void)GxSoundTray::staticClass();
  (void)GxSplash::staticClass();
}

}  // namespace gx
