#pragma once
// Ogg Vorbis to PCM (libvorbisfile), from bytes in memory.
#include <span>
#include <string>

#include "platform/audio/PcmData.h"

namespace platform {

// Null with the reason in *error when the bytes are no Ogg Vorbis stream of
// one or two channels.
PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace platform
