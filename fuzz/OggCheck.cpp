/*
 * Decodes the input as a sound and checks the limits a player relies on: channels, rate, whole
 * frames, length and peaks. A sound that stays encoded is also opened as a stream and read from
 * two positions. The global trace sink is silenced just for the first decode.
 */
#include "fuzz/OggCheck.h"

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/audio/VorbisStream.h"
#include "runtime/Diagnostics.h"

namespace gxfuzz {

std::string checkOgg(std::string_view input) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  std::string why;
  rt::setTraceSink([](std::string_view) {});  // a stream that ends early says so
  rt::Ref<platform::Sound> sound = platform::Sound::fromBytes(bytes, "fuzz.ogg", &why);
  rt::setTraceSink(nullptr);
  if (!sound) return why.empty() ? "a refusal without a reason" : std::string();
  const platform::PcmData& pcm = *sound->pcm();
  if (pcm.channels < 1 || pcm.channels > 2) return "a sound of " + std::to_string(pcm.channels) + " channels";
  if (pcm.rate < platform::kMinVorbisRate || pcm.rate > platform::kMaxVorbisRate)
    return "a sound at " + std::to_string(pcm.rate) + " Hz";
  if (pcm.frames() < 1) return "a sound without frames";
  if (pcm.samples.size() % size_t(pcm.channels) != 0) return "a sound with a part frame";
  // Written as a negated comparison so that NaN is reported too; the peaks test below does the
  // same.
  if (!(sound->get_length() >= 0)) return "a sound with a negative length";
  double left = 0, right = 0;
  pcm.peaks(pcm.frames(), 1024, left, right);
  if (!(left >= 0 && left <= 1 && right >= 0 && right <= 1)) return "peaks outside 0..1";
  if (pcm.streamed()) {
    // What a voice of the track decodes: from the start and from the middle.
    platform::VorbisStream stream;
    if (!stream.open(*pcm.encoded, nullptr)) return "a track whose bytes no longer open";
    // Samples are interleaved by channel, so 4096 frames of stereo need 8192 entries.
    std::vector<int16_t> frames(size_t(4096) * size_t(pcm.channels));
    // For a track of 1001 frames the second position is 500. The buffer is reused, since just the
    // returned count is checked.
    for (int64_t at : {int64_t(0), pcm.frames() / 2}) {
      if (!stream.seek(at)) continue;  // a damaged page ends the voice
      if (stream.read(frames.data(), 4096) > 4096) return "a read past the frames asked";
    }
  }
  return {};
}

}  // namespace gxfuzz
