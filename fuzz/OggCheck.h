#pragma once
// One input to the Ogg Vorbis decoder as the asset registry uses it (a sound
// from bytes). What must hold: a sound the mixer can play (one or two
// channels, a rate it takes, at least one frame, whole frames only) or null
// with the decoder's reason.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkOgg(std::string_view input);

}  // namespace gxfuzz
