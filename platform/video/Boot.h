#pragma once

namespace platform {

// Registers the video player classes by name and keeps FFmpeg's own log
// quiet (the player reports in one diagnostic line of its own).
void bootVideo();

}  // namespace platform
