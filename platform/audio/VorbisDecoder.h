#pragma once
// Ogg Vorbis bytes into a sound's data: decoded whole (short sounds), or kept
// encoded for streaming (tracks). Pure functions of their bytes: a loader
// thread may call them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/PcmData.h"
#include "platform/audio/VorbisStream.h"

namespace platform {

// Sounds whose decode would take more than this many bytes are kept encoded
// and streamed by their voices (about six seconds of 44.1 kHz stereo).
inline constexpr int64_t kWholeDecodeLimitBytes = int64_t(1) << 20;

// Decodes every frame. Null with the reason in *error when the bytes are no
// Ogg Vorbis stream the mixer can play: no bytes, not Ogg Vorbis (the
// vorbisfile error named), another channel count or rate, damaged data, or no
// samples at all. A stream that decodes to another length than its header
// gives loads what it has, with one diagnostic line naming `name` and the
// difference.
PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error = nullptr);

// The loaded-but-not-decoded form of a track: a copy of the bytes, the
// layout, the tags and the length the stream holds (the header's when its
// packets agree; nothing is decoded then, so a damaged page shows only when a
// voice reaches it: the voice ends there). A length other than the header's
// is one diagnostic line naming `name`, as decodeVorbis writes it. Null with
// the reason, as decodeVorbis, when the header refuses or promises no samples.
PcmPtr readVorbisTrack(std::span<const uint8_t> bytes, std::string* error = nullptr, std::string_view name = {});
// The same over bytes the caller gives up: kept as they are, not copied (a
// loader that has just read a file holds the only copy).
PcmPtr readVorbisTrackKeeping(std::vector<uint8_t>&& bytes, std::string* error = nullptr, std::string_view name = {});

// A track kept by its file: the header read from the file as it is now,
// with the file's identity, and none of its bytes kept. Null with the reason
// when the file does not read or the header refuses, as readVorbisTrack.
PcmPtr readVorbisTrackFile(const std::string& path, std::string* error = nullptr);
// What a voice of the track streams from: the track itself when it holds
// its bytes; for one kept by its file, the bytes read from the file now. A
// file no longer the one read at first is checked again (it must still be a
// stream of the same channels and rate, with samples). Null with the reason
// when the file is gone, unreadable or no longer plays.
PcmPtr trackVoiceData(const PcmPtr& track, std::string* error = nullptr);
// Whether a voice of the track can start, without reading a file that is
// still the one read at first (same size and write time: its voice reads
// it); a changed one is read and checked as trackVoiceData does. False with
// the reason when it cannot.
bool trackPlays(const PcmPtr& track, std::string* error = nullptr);

// decodeVorbis for a sound within kWholeDecodeLimitBytes, readVorbisTrack
// for a longer one.
PcmPtr loadVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error = nullptr);

}  // namespace platform
