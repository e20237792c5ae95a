// The facade's sound front end lives with the sound layer; the facade's
// set-up at the top of the engine makes it.
#include "engine/core/GxG.h"
#include "engine/sound/SoundFrontEnd.h"

namespace gx {

rt::Ref<SoundFrontEnd> GxG::sound;

}  // namespace gx
