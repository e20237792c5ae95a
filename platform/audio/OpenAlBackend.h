#pragma once
// Voices on OpenAL Soft: one source per voice; a short sound's decoded data
// in one buffer (shared by its voices, freed when the sound and its last
// voice are gone), a track streamed through a queue of buffers of its own
// (OpenAlStream). Offsets are read with the device clock of the same mix
// (AL_SOFT_source_latency, ALC_SOFT_device_clock).
//
// Without an output device, or once the device is lost, every voice plays
// silently on a clock of its own: its offset runs on with the steady clock
// from where it was, it ends at the end of its data and loops as if heard,
// so every screen and song runs the same. One diagnostic line says so.
//
// Headless runs use OpenAL Soft's null output (ALSOFT_DRIVERS=null).
// Buffers are made on the thread that opened the device (checked in debug
// and sanitizer builds).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/OwnerThread.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/OpenAlStream.h"

namespace platform {

class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default device, or the one named; valid() is false (with one
  // diagnostic line) when there is none, and every voice is then silent.
  OpenAlBackend();
  explicit OpenAlBackend(const std::string& deviceName);
  ~OpenAlBackend() override;
  // An output device is open (not lost).
  bool valid() const { return context_ != nullptr; }

  int32_t channelLimit() const override { return 32; }
  Voice open(const PcmPtr& pcm, double offsetMs, double volume, double pan) override;
  void setGain(Voice voice, double volume, double pan) override;
  Offset offset(Voice voice) override;
  bool finished(Voice voice) override;
  void close(Voice voice) override;
  double deviceClockMs() override;
  double latencyMs() override;
  void poll() override;
  bool peaks(Voice voice, int64_t end, int64_t window, double& left, double& right) override;

  // What poll() does when the system reports the device gone: one line, and
  // every voice goes on silently from where it is (tests call it to take
  // that path).
  void loseDevice();

 private:
  struct BufferEntry {
    std::weak_ptr<const PcmData> pcm;
    unsigned buffer = 0;
    int32_t users = 0;
  };
  struct VoiceEntry {
    PcmPtr pcm;
    unsigned source = 0;  // 0: silent
    std::unique_ptr<OpenAlStream> stream;
    // Silent: the source offset at a device time; it runs on from there.
    double silentSourceMs = 0;
    double silentDeviceMs = 0;
  };
  void openDevice(const char* name);
  unsigned bufferFor(const PcmPtr& pcm);
  void releaseUnused();
  void applyGain(unsigned source, const PcmData& pcm, double volume, double pan);
  bool startSource(VoiceEntry& v, double offsetMs, double volume, double pan);
  void releaseSource(VoiceEntry& v);
  Offset sourceOffset(const VoiceEntry& v);
  bool sourceStopped(const VoiceEntry& v) const;
  void closeDevice();

  OwnerThread owner_;  // the thread that opened the device
  void* device_ = nullptr;
  void* context_ = nullptr;
  void* getSourcedv_ = nullptr;   // alGetSourcedvSOFT
  void* getInteger64v_ = nullptr;  // alcGetInteger64vSOFT
  bool stereoAngles_ = false;
  bool disconnectExt_ = false;
  // Without a device: the device clock runs on from this device time, taken
  // at this steady time; the latency stays what it was.
  double silentFromDeviceMs_ = 0;
  double silentFromMs_ = 0;
  std::optional<double> silentStartedAt_;
  double frozenLatencyMs_ = 0;
  std::map<const PcmData*, BufferEntry> buffers_;
  std::map<Voice, VoiceEntry> voices_;
  Voice next_ = 1;
};

}  // namespace platform
