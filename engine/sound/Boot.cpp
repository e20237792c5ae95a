/*
 * Calls staticClass on the group, sound and front end classes, discarding what it returns.
 */
#include "engine/sound/Boot.h"

#include "engine/sound/GxSound.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/sound/SoundFrontEnd.h"

namespace gx {

void bootSound() {
  (void)GxSoundGroup::staticClass();
  (void)GxSound::staticClass();
  (void)SoundFrontEnd::staticClass();
}

}  // namespace gx
