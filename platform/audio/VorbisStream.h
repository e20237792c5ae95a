#pragma once
// Ogg Vorbis decoded from bytes in memory (libvorbisfile), from any frame:
// the one reader behind the whole decode of a short sound and the streaming
// of a track's voices. Seeks are sample-exact (vorbisfile bisects the pages
// of the in-memory stream, then decodes forward to the frame asked).
//
// A stream's length is what it holds, which its header (the last page's
// position) may not give: a damaged last page gave 1:45 for a song that
// plays to 1:48, and another promised seconds the stream does not have.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The streams the mixer plays: one or two channels at a rate its resampler
// takes at the right speed.
inline constexpr int32_t kMinVorbisRate = 1000;
inline constexpr int32_t kMaxVorbisRate = 384000;

class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Opens the bytes, which must outlive the stream. False, with the reason in
  // *error, when they are no stream the mixer can play: no bytes, not Ogg
  // Vorbis (the vorbisfile error named, e.g. OV_ENOTVORBIS), another channel
  // count or rate.
  bool open(std::span<const uint8_t> bytes, std::string* error);

  int32_t channels() const { return channels_; }
  int32_t rate() const { return rate_; }
  // The frames the header promises for the whole chain.
  int64_t headerFrames() const;
  // The frames read() gives from the start: those of the links that share
  // the first link's layout. For one link, the header's when its audio
  // packets agree with it within a block, else counted by decoding the
  // stream once (only a damaged one pays for that). Kept once known; a
  // caller that knows them (a track's voice) gives them.
  int64_t playableFrames() const;
  void setPlayableFrames(int64_t frames) { playable_ = frames; }
  // A Vorbis comment of the first link (the name without regard to case).
  std::optional<std::string> tag(const char* name) const;

  // Moves to the frame (held to 0..playableFrames()), exactly: past the
  // header's length (which vorbisfile will not seek to), by decoding on from
  // there. False when the data will not seek, or ends first (error() says
  // why).
  bool seek(int64_t frame);
  // Decodes up to maxFrames whole frames into out (interleaved, native
  // 16-bit); the count, 0 once the stream has ended. A link of another
  // channel count ends it; damaged data ends it with error() set.
  int64_t read(int16_t* out, int64_t maxFrames);
  // The next frame read() gives.
  int64_t position() const { return position_; }
  bool ended() const { return ended_; }
  // The vorbisfile name of the error that ended the stream; empty if none.
  const std::string& error() const { return error_; }

 private:
  struct File;
  int64_t countPlayable() const;
  // The frames the first link's audio packets make before the end's trim.
  int64_t packetFrames() const;
  int64_t decodedFrames() const;

  std::unique_ptr<File> file_;
  mutable int64_t playable_ = -1;
  int32_t channels_ = 0;
  int32_t rate_ = 0;
  int64_t position_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace platform
