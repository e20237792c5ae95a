/*
 * Registers volume, pan and their two-number constructor with the runtime's class system.
 */
#include "platform/audio/SoundTransform.h"

namespace platform {

GX_DEFINE_CLASS(SoundTransform, "stagekit.media.SoundTransform") {
  c.field("volume", &SoundTransform::volume).field("pan", &SoundTransform::pan).constructor<double, double>();
}

}  // namespace platform
