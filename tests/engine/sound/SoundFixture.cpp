/*
 * Builds and removes the world each sound test runs in: booted engine parts, a mixer on a fake
 * backend, an empty temporary storage folder, and a front end in GxG.sound. Set-up makes the front
 * end only after storage points at the new folder, because construction reads saved settings.
 * Tests then move time by hand, and tear-down undoes the global state.
 */
#include "SoundFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/GxG.h"
#include "engine/sound/Boot.h"
#include "engine/system/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/assets/Boot.h"
#include "platform/audio/Boot.h"
#include "platform/audio/SoundMixer.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/storage/ApplicationStorage.h"

namespace gxtest {

void SoundTest::SetUp() {
  CoreTest::SetUp();
  platform::bootBitmap();
  platform::bootDisplay();
  platform::resetAssets();
  platform::bootAudio();
  gx::bootSave();
  gx::bootTweens();
  gx::bootSound();
  gx::bootSystem();
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  // The mixer takes ownership in the next call, so the raw pointer is taken first. It is valid
  // only while the mixer keeps this backend.
  backend = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  // mkdtemp writes the final name into this buffer, so it must be a writable array.
  char pattern[] = "/tmp/gx-sound-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  root = pattern;
  setenv("GX_STORAGE_DIR", root.c_str(), 1);
  platform::resetApplicationStorageForTests();
  gx::SharedObject::resetForTests();
  if (!gx::GxTween::globalManager) gx::GxTween::globalManager = rt::New<gx::GxTweenManager>();
  newFrontEnd();
  // A 10-second mono tone, so positions and peaks have data.
  auto pcm = std::make_shared<platform::PcmData>();
  pcm->channels = 1;
  // At 1000 samples a second one sample lasts one millisecond, so 10000 samples make a length of
  // 10000 ms.
  pcm->rate = 1000;
  pcm->samples.assign(10000, 16000);
  tone = rt::New<platform::Sound>();
  tone->setPcm(pcm);
}

void SoundTest::TearDown() {
  if (gx::GxG::sound) {
    gx::GxG::sound->destroy(true);
    gx::GxG::sound = nullptr;
  }
  if (gx::GxTween::globalManager) gx::GxTween::globalManager->clear();
  platform::SoundMixer::reset();
  gx::SharedObject::resetForTests();
  std::error_code ec;
  // With the error code passed in, a failed removal does not throw out of tear-down.
  std::filesystem::remove_all(root, ec);
  unsetenv("GX_STORAGE_DIR");
  platform::resetApplicationStorageForTests();
  platform::resetAssets();
  gx::resetTweens();
  CoreTest::TearDown();
}

void SoundTest::newFrontEnd() {
  if (gx::GxG::sound) gx::GxG::sound->destroy(true);
  gx::GxG::sound = rt::New<gx::SoundFrontEnd>();
}

// The backend moves its voices first; completions reach the sounds only in the poll.
void SoundTest::advance(double ms) {
  backend->advance(ms);
  platform::SoundMixer::poll();
}

}  // namespace gxtest
