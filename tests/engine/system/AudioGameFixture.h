#pragma once
// A game object's tests with sound: every module booted, the audio layer on
// the fake backend and the global tween manager. The tray and splash tests.
#include <memory>

#include "../core/GameFixture.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/GxTweenManager.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"

namespace gxtest {

class AudioGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::bootAudio();
    gx::bootTweens();
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    if (!gx::GxTween::globalManager) gx::GxTween::globalManager = rt::New<gx::GxTweenManager>();
  }
  void TearDown() override {
    if (gx::GxG::sound) gx::GxG::sound->destroy(true);
    if (gx::GxTween::globalManager) gx::GxTween::globalManager->clear();
    GameTest::TearDown();
    platform::SoundMixer::reset();
    gx::resetTweens();
  }

  platform::FakeAudioBackend* backend = nullptr;
};

}  // namespace gxtest
