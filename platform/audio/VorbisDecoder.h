#pragma once
// Ogg Vorbis to PCM (libvorbisfile), from bytes in memory.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/PcmData.h"

namespace platform {

// The streams the mixer plays: one or two channels at a rate its resampler
// takes at the right speed.
inline constexpr int32_t kMinVorbisRate = 1000;
inline constexpr int32_t kMaxVorbisRate = 384000;

// Null with the reason in *error when the bytes are no Ogg Vorbis stream the
// mixer can play: no bytes, not Ogg Vorbis (the vorbisfile error named),
// another channel count or rate, damaged data, or no samples at all. A stream
// that decodes to fewer frames than its header gives loads what it has, with
// one diagnostic line naming `name` and the shortfall.
PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error = nullptr);

}  // namespace platform
