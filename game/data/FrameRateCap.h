#pragma once
// The saved frame-rate cap ("fpsCap") when it can be applied: a finite
// number above 0. Anything else is never passed to the stage: the caching
// screen runs before the settings have their defaults, and a cap of 0 or
// below would stall the frame loop.
#include <optional>

namespace game {

std::optional<double> savedFrameRateCap();

}  // namespace game
