#pragma once
// A sound from Ogg Vorbis that all its channels share: a short one decoded
// once into PCM, a longer one (a track) kept encoded, its voices decoding as
// they play (loadVorbis). Loaded from bytes (loadCompressedDataFromByteArray,
// at once) or from a local file (load, read off the main thread; "id3" and
// "complete" are raised by the per-frame poll). Addresses other than a path
// or file:// load nothing.
#include <future>
#include <optional>

#include "platform/audio/PcmData.h"
#include "platform/audio/SoundChannel.h"
#include "platform/bitmap/ByteArray.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Lib.h"

namespace platform {

// The tags of a sound (from the Vorbis comments TITLE and ARTIST).
class ID3Info : public rt::Object {
  GX_CLASS(ID3Info, rt::Object)
 public:
  std::optional<std::string> songName;
  std::optional<std::string> artist;
  void construct() {}
};

class Sound : public EventDispatcher {
  GX_CLASS(Sound, EventDispatcher)
 public:
  static const char* const ID3;

  // With a request, starts loading it.
  void construct(const rt::Ref<URLRequest>& stream = nullptr, const rt::Ref<rt::Object>& context = nullptr);
  // From bytes (null with the reason in *error when they do not load);
  // `name` is the file or asset they came from, for the diagnostic line of a
  // stream that ends early.
  static rt::Ref<Sound> fromBytes(std::span<const uint8_t> bytes, std::string_view name = "",
                                  std::string* error = nullptr);

  void load(const rt::Ref<URLRequest>& stream, const rt::Ref<rt::Object>& context = nullptr);
  // Loads the first length bytes at once; bytes that do not load leave the
  // sound empty, with one diagnostic line.
  void loadCompressedDataFromByteArray(const rt::Ref<ByteArray>& bytes, int32_t length);
  // Null without data or when every channel is taken. The channel is heard
  // at startTime at once (a start past 0 skips the output latency's worth).
  rt::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0, const rt::Ref<SoundTransform>& transform = nullptr);
  // Whole milliseconds; 0 until loaded.
  double get_length() const { return pcm_ ? pcm_->lengthMs() : 0; }
  rt::Ref<ID3Info> get_id3() const { return id3_; }
  bool get_isBuffering() const { return loading_; }
  // Drops a pending load (its result is thrown away).
  void close();

  // The data (decoded, or a track kept encoded); a loader thread may make
  // either (decodeVorbis, readVorbisTrack) and hand it over here.
  const PcmPtr& pcm() const { return pcm_; }
  void setPcm(PcmPtr pcm);
  // For the mixer: whether a pending load has its result.
  bool loadReady() const;
  // For the mixer: true once a pending load has finished (events raised).
  bool pollLoad();

 private:
  PcmPtr pcm_;
  rt::Ref<ID3Info> id3_;
  std::future<PcmPtr> pending_;
  bool loading_ = false;
};

}  // namespace platform
