#pragma once
// The sound tests' set-up: the engine core and tweens booted, the audio layer
// on the fake backend, a fresh front end in GxG.sound over a temporary
// storage folder, and a one-second test tone.
#include <string>

#include "../core/CoreFixture.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "platform/audio/FakeAudioBackend.h"

namespace gxtest {

class SoundTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new front end (reads the saved volume and mute again).
  void newFrontEnd();
  // Moves the fake clock, then runs the frame's poll.
  void advance(double ms);

  platform::FakeAudioBackend* backend = nullptr;
  rt::Ref<platform::Sound> tone;  // 10 s, mono
  std::string root;
};

}  // namespace gxtest
