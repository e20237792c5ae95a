/*
 * Checks a single sound and its groups against the fake backend: play, pause and seek, applied
 * volume, looping, completion, fades, focus and recycling. A test advances the fake clock, which
 * also polls the mixer, and then calls update(0) on the sound so that it reads its new position.
 * Fades run on the tween manager's own clock, so a test can move volume without moving playback.
 * Private state such as the transform and the channel is read through an access helper. Most
 * sounds are made directly; a few come from the front end where its pooling or focus handling
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SoundFixture.h"
#include "engine/core/GxG.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/tweens/GxTweenManager.h"
#include "platform/app/Application.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/engine/sound/access/GxSoundAccess.h"

using gx::GxSound;
using gx::GxSoundGroup;
using gxtest::SoundAccess;
using gxtest::SoundTest;

namespace {

// Captures the count by reference, so the variable must outlive every call of the returned
// function.
rt::Ref<rt::Function> counter(int& n) {
  return rt::fn([&n](rt::Args) {
    ++n;
    return rt::Value();
  });
}

// The volume after all factors are multiplied in, as opposed to the sound's own volume. It gives
// -1 when there is no transform, a value no clamped volume can take.
double appliedVolume(const GxSound& s) {
  const auto& transform = SoundAccess::_transform(s);
  return transform ? transform->volume : -1;
}

TEST_F(SoundTest, PlayKeepsEndTimeWhilePlayingRestartsWhenForcedAndResumesWhenPaused) {
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  EXPECT_EQ(s->get_length(), 10000);
  EXPECT_EQ(*s->endTime, 10000);
  s->play(false, 0, 4000.0);
  EXPECT_TRUE(s->get_playing());
  EXPECT_TRUE(s->active);
  s->play(false, 500, 9000.0);
  EXPECT_EQ(*s->endTime, 4000);  // already playing: nothing changes
  advance(1000);
  s->update(0);
  EXPECT_EQ(s->get_time(), 1000);
  // A forced play restarts at 2500 and, given no end, also clears the old end time of 4000.
  s->play(true, 2500);
  EXPECT_FALSE(s->endTime);
  s->update(0);
  EXPECT_EQ(s->get_time(), 2500);

  advance(500);
  s->pause();
  EXPECT_FALSE(s->get_playing());
  EXPECT_FALSE(s->active);
  // 2500 plus the 500 ms just played. Pausing reads the position itself, so no update is needed
  // first.
  EXPECT_EQ(s->get_time(), 3000);
  // Resuming ignores the start time of 0 and goes on from 3000, but does take the new end time.
  s->play(false, 0, 7000.0);
  s->update(0);
  EXPECT_EQ(s->get_time(), 3000);
  EXPECT_EQ(*s->endTime, 7000);

  // On a stopped sound the time is only stored.
  s->stop();
  s->set_time(6000);
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->get_time(), 6000);
  // From a stop, the start time given to play wins over the stored 6000.
  s->play(false, 100);
  s->update(0);
  EXPECT_EQ(s->get_time(), 100);
  s->destroy();
}

TEST_F(SoundTest, VolumeSettersReturnWhatTheyShould) {
  auto s = rt::New<GxSound>();
  // The sound's setter returns what was passed in while storing the clamped value; the front end's
  // setter below returns the clamped one.
  EXPECT_EQ(s->set_volume(1.5), 1.5);
  EXPECT_EQ(s->get_volume(), 1.0);
  EXPECT_EQ(rt::setProperty(rt::Value(s), "volume", rt::Value(-2.0)).asNumber(), -2.0);
  EXPECT_EQ(s->get_volume(), 0.0);
  EXPECT_EQ(s->set_pan(-3), -3);  // pan is not clamped
  EXPECT_EQ(s->get_pan(), -3);
  gx::SoundFrontEnd& front = *gx::GxG::sound;
  EXPECT_EQ(front.set_volume(1.7), 1.0);
  EXPECT_EQ(front.volume, 1.0);
  EXPECT_EQ(front.set_volume(-0.2), 0.0);
  EXPECT_EQ(rt::setProperty(rt::Value(gx::GxG::sound), "volume", rt::Value(0.25)).asNumber(), 0.25);
  std::vector<double> told;
  front.volumeHandler = rt::fn([&](rt::Args a) {
    told.push_back(rt::arg(a, 0).asNumber());
    return rt::Value();
  });
  // Writing the field tells the handler nothing. The following set_volume reports 0 instead of 0.5
  // because the front end is muted, so exactly one value is recorded.
  front.muted = true;
  front.set_volume(0.5);
  EXPECT_EQ(told, std::vector<double>{0.0});
}

TEST_F(SoundTest, AppliedVolumeMultipliesMasterGroupOwnAndProximity) {
  gx::GxG::sound->set_volume(0.5);
  auto group = rt::New<GxSoundGroup>(0.8);
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  s->set_group(group);
  s->set_volume(0.5);
  // Master 0.5 x group 0.8 x own 0.5 = 0.2. Once playing, the same product must reach the
  // backend's voice.
  EXPECT_DOUBLE_EQ(appliedVolume(*s), 0.2);
  s->play();
  EXPECT_DOUBLE_EQ(backend->voice(SoundAccess::_channel(*s)->voice())->volume, 0.2);
  gx::GxG::sound->muted = true;
  s->update(0);
  EXPECT_EQ(appliedVolume(*s), 0);
  EXPECT_EQ(s->amplitude, 0);
  gx::GxG::sound->muted = false;

  gx::GxG::sound->set_volume(1);
  group->set_volume(1);
  s->set_volume(1);
  // With a radius of 100 the factor is 1 - distance / 100, so a target exactly 100 px away hears
  // nothing.
  auto target = rt::New<gx::GxObject>(100.0, 0.0);
  s->proximity(0, 0, target, 100);
  s->update(0);
  EXPECT_EQ(appliedVolume(*s), 0);
  // At 250 px the factor would be negative, so it is held at 0, and the pan is held at -1.
  target->set_x(250);
  s->update(0);
  EXPECT_EQ(appliedVolume(*s), 0);
  EXPECT_EQ(s->get_pan(), -1);
  target->setPosition(30, 40);  // 50 px away: half the volume
  s->update(0);
  EXPECT_DOUBLE_EQ(appliedVolume(*s), 0.5);
  target->setPosition(0, 0);
  advance(100);
  s->update(0);
  EXPECT_EQ(appliedVolume(*s), 1);
  EXPECT_EQ(s->get_pan(), 0);
  EXPECT_NEAR(s->amplitude, 16000 / 32767.0, 1e-9);  // peak / applied volume
  group->remove(s);
  s->destroy();
}

TEST_F(SoundTest, ALoopedSpanPlaysOverAndOverWithOneCallbackPerPass) {
  int passes = 0;
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone), true, false, counter(passes));
  s->loopTime = 2000;
  s->play(false, 0, 5000.0);
  advance(4990);
  s->update(0);
  EXPECT_EQ(passes, 0);
  // The clock stands at 5010, past the end of 5000. The update counts one pass and restarts at the
  // loop time; the 10 ms overshoot is not carried over, as the next update reads 2000.
  advance(20);
  s->update(0);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(s->get_playing());
  EXPECT_EQ(*s->endTime, 5000);
  s->update(0);
  EXPECT_EQ(s->get_time(), 2000);
  // 2000 + 3000 lands exactly on the end time, which already counts as reaching it.
  advance(3000);
  s->update(0);
  EXPECT_EQ(passes, 2);
  s->update(0);
  EXPECT_EQ(s->get_time(), 2000);
  s->destroy();
}

TEST_F(SoundTest, CompletionWithAutoDestroyResetsTheSound) {
  int done = 0;
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone), false, true, counter(done));
  s->play();
  backend->endAll();
  EXPECT_EQ(done, 0);  // nothing until the frame's poll
  platform::SoundMixer::poll();
  EXPECT_EQ(done, 1);
  // Auto-destroy also drops the sound data and the callback, so nothing from this use lingers in a
  // recycled object.
  EXPECT_FALSE(s->exists);
  EXPECT_FALSE(SoundAccess::_sound(*s));
  EXPECT_FALSE(s->onComplete);

  auto kept = rt::New<GxSound>();
  kept->loadEmbedded(rt::Value(tone));
  // Starting at 1000 leaves 9000 ms, so the tone ends naturally during this advance. Without
  // auto-destroy the sound stays, stopped and rewound to 0.
  kept->play(false, 1000);
  advance(9000);
  EXPECT_TRUE(kept->exists);
  EXPECT_FALSE(kept->get_playing());
  EXPECT_EQ(kept->get_time(), 0);
  kept->destroy();
}

// A fade with no tween manager (after a reset, before the plugins exist)
// raises instead of reaching through null.
TEST_F(SoundTest, FadesWithoutATweenManagerRaise) {
  rt::Ref<gx::GxTweenManager> kept = gx::GxTween::globalManager;
  gx::GxTween::globalManager = nullptr;
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  // Each lambda has its own type, so both are wrapped in std::function to share one list.
  for (auto fade : {std::function<void()>([&] { s->fadeIn(1, 0, 1); }), std::function<void()>([&] { s->fadeOut(1); })}) {
    try {
      fade();
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.value().toString(), "There is no global tween manager.");
    }
  }
  gx::GxTween::globalManager = kept;
  s->destroy();
}

TEST_F(SoundTest, FadesTweenTheVolume) {
  gx::GxTweenManager& tweens = *gx::GxTween::globalManager;
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  s->play();
  int faded = 0;
  s->fadeOut(1, 0, counter(faded));
  // Twelve steps of 0.1 s make 1.2 s, safely past the one-second fade despite rounding. The
  // callback must still come only once, and a finished fade-out leaves the sound playing at volume
  // 0.
  for (int i = 0; i < 12; ++i) tweens.update(0.1);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(s->get_volume(), 0);
  EXPECT_TRUE(s->get_playing());
  EXPECT_EQ(appliedVolume(*s), 0);

  advance(1500);
  s->pause();
  // A fade-in on a paused sound resumes it where it stopped. The tween updates never moved the
  // audio clock, so the position is exactly 1500.
  s->fadeIn(1, 0, 1);
  EXPECT_TRUE(s->get_playing());
  s->update(0);
  EXPECT_EQ(s->get_time(), 1500);
  for (int i = 0; i < 12; ++i) tweens.update(0.1);
  EXPECT_EQ(s->get_volume(), 1);
  s->destroy();
}

TEST_F(SoundTest, ExactlyTheSoundsThatWerePlayingResumeAfterFocus) {
  gx::SoundFrontEnd& front = *gx::GxG::sound;
  rt::Ref<GxSound> playing = front.play(rt::Value(tone), 1, false, nullptr, false);
  rt::Ref<GxSound> paused = front.play(rt::Value(tone), 1, false, nullptr, false);
  front.playMusic(rt::Value(tone));
  advance(700);
  // Paused by the test before focus is lost, so regaining focus must not start it.
  paused->pause();
  front.onFocusLost();
  EXPECT_FALSE(playing->get_playing());
  EXPECT_FALSE(front.music->get_playing());
  advance(1000);
  front.onFocus();
  EXPECT_TRUE(playing->get_playing());
  EXPECT_TRUE(front.music->get_playing());
  EXPECT_FALSE(paused->get_playing());
  // The 1000 ms without focus do not count: playback goes on from 700.
  playing->update(0);
  EXPECT_EQ(playing->get_time(), 700);
}

TEST_F(SoundTest, SetGroupMovesASoundBetweenGroups) {
  auto a = rt::New<GxSoundGroup>(0.5);
  auto b = rt::New<GxSoundGroup>(0.25);
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  s->set_group(a);
  EXPECT_EQ(a->sounds.size(), 1u);
  EXPECT_DOUBLE_EQ(appliedVolume(*s), 0.5);
  rt::setProperty(rt::Value(s), "group", rt::Value(b));
  EXPECT_TRUE(a->sounds.empty());
  EXPECT_EQ(b->sounds.size(), 1u);
  EXPECT_EQ(s->group, b);
  EXPECT_DOUBLE_EQ(appliedVolume(*s), 0.25);
  // Adding a present member returns false. Adding it to another group first takes it out of the
  // old one, so a sound is in one group at a time.
  EXPECT_FALSE(b->add(s));
  EXPECT_TRUE(a->add(s));
  EXPECT_TRUE(b->sounds.empty());
  EXPECT_EQ(s->group, a);
  EXPECT_TRUE(a->remove(s));
  EXPECT_FALSE(s->group);
  EXPECT_FALSE(a->remove(s));
}

TEST_F(SoundTest, ADestroyedSoundIgnoresGroupVolumeFadesAndGroupChanges) {
  auto group = rt::New<GxSoundGroup>(1);
  auto other = rt::New<GxSoundGroup>(1);
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  s->set_group(group);
  s->play();
  s->fadeOut(1, 0);
  // Destroyed in mid-fade: the tween updates and volume changes that follow must cope with a sound
  // that has no transform.
  s->destroy();
  EXPECT_FALSE(SoundAccess::_transform(*s));
  group->set_volume(0.3);
  for (int i = 0; i < 12; ++i) gx::GxTween::globalManager->update(0.1);
  s->set_group(other);
  s->updateTransform();
  EXPECT_EQ(other->sounds.size(), 1u);
  EXPECT_EQ(s->get_pan(), 0);
  s->set_pan(0.5);
  // A reset gives it a transform again.
  s->reset();
  // Neither the 0.3 of the first group nor the interrupted fade shows in the new transform.
  EXPECT_DOUBLE_EQ(appliedVolume(*s), 1.0);
  other->remove(s);
}

TEST_F(SoundTest, PlatformRefusalMakesTheSoundRecyclable) {
  backend->setChannelLimit(1);
  gx::SoundFrontEnd& front = *gx::GxG::sound;
  rt::Ref<GxSound> first = front.play(rt::Value(tone));
  rt::Ref<GxSound> refused = front.play(rt::Value(tone));
  EXPECT_TRUE(first->exists);
  EXPECT_FALSE(refused->exists);
  EXPECT_FALSE(refused->active);
  backend->setChannelLimit(2);
  // The refused object is free again and is handed out, while the first sound still holds its own
  // channel.
  EXPECT_EQ(front.play(rt::Value(tone)), refused);
}

TEST_F(SoundTest, ToStringListsPlayingTimeLengthVolume) {
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  EXPECT_EQ(s->toString(), "(playing: false | time: 0 | length: 10000 | volume: 1)");
  s->destroy();
}

}  // namespace

namespace {

// The song position at a key event's moment: the time then, while playing.
TEST_F(SoundTest, TimeAtAnEarlierInstantIsTheTimeHeardThenWhilePlaying) {
  rt::Ref<platform::Application> app = platform::Application::createHeadless();
  platform::SoundMixer::attach(*app);
  auto s = rt::New<GxSound>();
  s->loadEmbedded(rt::Value(tone));
  EXPECT_EQ(s->timeAt(0), 0);
  s->play(false, 2000);
  // The application's clock dates the instants asked about and the backend's moves the voice, so
  // both must advance by the same 100 ms.
  app->manualClock()->advance(100);
  advance(100);
  s->update(0);
  EXPECT_EQ(s->get_time(), 2100);
  EXPECT_EQ(s->timeAt(app->elapsedMs() - 40), 2060);
  // 500 ms back would give 1600, before playback began, so the answer is held at the start of
  // 2000.
  EXPECT_EQ(s->timeAt(app->elapsedMs() - 500), 2000);  // not before the play
  s->pause();
  // While paused the instant no longer matters and the stored time is returned.
  EXPECT_EQ(s->timeAt(app->elapsedMs() - 40), 2100);
}

}  // namespace
