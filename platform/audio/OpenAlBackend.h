#pragma once
// Voices on OpenAL Soft: one source per voice, one buffer per decoded sound
// (shared by its voices, freed when the sound and its last voice are gone).
// Headless runs use OpenAL Soft's null output (ALSOFT_DRIVERS=null).
// Buffers are made on the thread that opened the device (checked in debug
// and sanitizer builds).
#include <map>
#include <memory>

#include "platform/app/OwnerThread.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default device; valid() is false (with one diagnostic line)
  // when there is none, and then every voice is refused.
  OpenAlBackend();
  ~OpenAlBackend() override;
  bool valid() const { return context_ != nullptr; }

  int32_t channelLimit() const override { return 32; }
  Voice open(const PcmPtr& pcm, double startMs, double volume, double pan) override;
  void setGain(Voice voice, double volume, double pan) override;
  double heardPositionMs(Voice voice) override;
  bool finished(Voice voice) override;
  void close(Voice voice) override;

 private:
  struct BufferEntry {
    std::weak_ptr<const PcmData> pcm;
    unsigned buffer = 0;
    int32_t users = 0;
  };
  struct VoiceEntry {
    PcmPtr pcm;
    unsigned source = 0;
    double rate = 1;
  };
  unsigned bufferFor(const PcmPtr& pcm);
  void releaseUnused();
  void applyGain(unsigned source, const PcmData& pcm, double volume, double pan);

  OwnerThread owner_;  // the thread that opened the device
  void* device_ = nullptr;
  void* context_ = nullptr;
  void* getSourcedv_ = nullptr;  // alGetSourcedvSOFT, when the driver has source latency
  bool stereoAngles_ = false;
  std::map<const PcmData*, BufferEntry> buffers_;
  std::map<Voice, VoiceEntry> voices_;
  Voice next_ = 1;
};

}  // namespace platform
