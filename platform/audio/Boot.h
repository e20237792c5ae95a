#pragma once

namespace platform {

// Registers the audio classes by name and makes the asset registry decode
// SOUND and MUSIC assets into sounds.
void bootAudio();

}  // namespace platform
