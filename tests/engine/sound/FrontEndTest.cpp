/*
 * Checks the sound front end from outside: volume and mute keys, recycling of pooled sounds, the
 * separate life of music, and volume and mute kept in a save. The keyboard tests run on a fixture
 * that puts a real keyboard in GxG.keys and drives the front end through press, update, release,
 * update. Time moves only through the sound fixture's fake clock, so sounds end exactly when a
 * test asks. The last two tests use the plain sound fixture, since they read stored preferences
 * and need no keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/Boot.h"
#include "engine/input/GxKeyboard.h"
#include "engine/util/GxSave.h"
#include "engine/util/SharedObject.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/access/GxKeyManagerAccess.h"

using gx::GxSound;
using gxtest::KeyManagerAccess;
using gxtest::SoundTest;

namespace {

// The front end over a real keyboard: a release is a key pressed in one
// step and let go before the front end's update.
class FrontEndTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    gx::bootInput();
    keys = rt::New<gx::GxKeyboard>();
    gx::GxG::keys = keys;
    // A second reference to the front end the base fixture made. A test that calls newFrontEnd
    // would leave it pointing at the old one.
    keyed = gx::GxG::sound;
  }
  void TearDown() override {
    keys->destroy();
    gx::GxG::keys = nullptr;
    SoundTest::TearDown();
  }
  // The first keyboard update turns the fresh press into a held key, so letting go counts as a
  // release when the front end looks. The last update ages that release away; without it the next
  // call could see the same key again.
  void release(const std::vector<int32_t>& codes) {
    for (int32_t k : codes) KeyManagerAccess::updateKeyStates(*keys, k, true);
    keys->update();
    for (int32_t k : codes) KeyManagerAccess::updateKeyStates(*keys, k, false);
    keyed->update(0);
    keys->update();
  }
  rt::Ref<gx::GxKeyboard> keys;
  rt::Ref<gx::SoundFrontEnd> keyed;
};

constexpr int32_t PLUS = 187, NUMPADMINUS = 109, ZERO = 48, NUMPADZERO = 96;

// Ten additions of 0.1 to 0 give 0.9999999999999999 in doubles, so the exact comparison fails if
// steps are ever rounded. The eleventh step passes 1 and is clamped. Going down, ten subtractions
// from 1.0 leave about 1.4e-16, and one more clamps to exactly 0.
TEST_F(FrontEndTest, VolumeStepsAreNotRounded) {
  keyed->set_volume(0);
  for (int i = 0; i < 10; ++i) release({PLUS});
  EXPECT_EQ(keyed->volume, 0.9999999999999999);
  release({PLUS});
  EXPECT_EQ(keyed->volume, 1.0);
  for (int i = 0; i < 10; ++i) release({NUMPADMINUS});
  EXPECT_GT(keyed->volume, 0);
  EXPECT_NEAR(keyed->volume, 1.4e-16, 0.1e-16);
  release({NUMPADMINUS});
  EXPECT_EQ(keyed->volume, 0.0);
}

TEST_F(FrontEndTest, MuteWinsOverVolumeAndAVolumeKeyUnmutes) {
  keyed->set_volume(0.5);
  // Both keys are released in the same step: mute is taken and the volume step is dropped, so 0.5
  // stays.
  release({ZERO, PLUS});
  EXPECT_TRUE(keyed->muted);
  EXPECT_EQ(keyed->volume, 0.5);
  // One volume key does two things here, unmuting and stepping from 0.5 to 0.6. Muting again
  // leaves the stored 0.6 alone.
  release({PLUS});
  EXPECT_FALSE(keyed->muted);
  EXPECT_DOUBLE_EQ(keyed->volume, 0.6);
  release({NUMPADZERO});
  EXPECT_TRUE(keyed->muted);
  EXPECT_DOUBLE_EQ(keyed->volume, 0.6);
}

TEST_F(FrontEndTest, PersistentMusicOutlivesASwitchAndOtherSoundsAreRecycled) {
  keyed->playMusic(rt::Value(tone));
  rt::Ref<GxSound> effect = keyed->play(rt::Value(tone));
  rt::Ref<GxSound> loaded = keyed->load(rt::Value(tone));
  advance(500);
  // An unforced destroy spares persistent music but resets the pooled sounds and empties their
  // group.
  keyed->destroy(false);
  EXPECT_TRUE(keyed->music->get_playing());
  EXPECT_FALSE(effect->exists);
  EXPECT_FALSE(loaded->exists);
  EXPECT_TRUE(keyed->defaultSoundGroup->sounds.empty());
  EXPECT_EQ(keyed->music->group, keyed->defaultMusicGroup);
  // Free members are handed out in list order, so the first play returns the old effect and the
  // second the loaded sound. The length stays 2 because nothing new was made and the music is not
  // in the list.
  rt::Ref<GxSound> next = keyed->play(rt::Value(tone));
  EXPECT_EQ(next, effect);
  EXPECT_EQ(keyed->play(rt::Value(tone)), loaded);
  EXPECT_EQ(keyed->list->length, 2);

  // A missing id keeps a recycled member existing and silent.
  keyed->destroy(false);
  rt::Ref<GxSound> silent = keyed->play(rt::Value("no/such/sound.ogg"));
  EXPECT_EQ(silent, effect);
  EXPECT_TRUE(silent->exists);
  EXPECT_FALSE(silent->get_playing());
  EXPECT_EQ(keyed->load(), nullptr);
}

TEST_F(FrontEndTest, ForcedDestroyClearsMusicAndPlayMusicWhilePausedStartsAtZero) {
  keyed->playMusic(rt::Value(tone));
  advance(800);
  keyed->music->pause();
  // The paused music stood at 800 ms. New music must not resume from there, so its time reads 0
  // after an update.
  keyed->playMusic(rt::Value("gx/sounds/gx.ogg"));
  EXPECT_TRUE(keyed->music->get_playing());
  keyed->music->update(0);
  EXPECT_EQ(keyed->music->get_time(), 0);
  EXPECT_TRUE(keyed->music->persist);
  // Holding the old music keeps its address in use, so the later inequality proves that a new
  // object was made.
  rt::Ref<GxSound> old = keyed->music;
  keyed->destroy(true);
  EXPECT_FALSE(keyed->music);
  EXPECT_FALSE(old->exists);
  keyed->playMusic(rt::Value(tone));
  EXPECT_NE(keyed->music, old);
}

TEST_F(FrontEndTest, AnEffectWithAutoDestroyIsFreeAgainOnCompletion) {
  rt::Ref<GxSound> effect = keyed->play(rt::Value("gx/sounds/beep.ogg"));
  ASSERT_TRUE(effect->get_playing());
  advance(effect->get_length() + 10);
  EXPECT_FALSE(effect->exists);
  // The freed object comes back through load, which does not ask for auto-destroy. It therefore
  // still exists after its second completion, and the next play has to take another object.
  rt::Ref<GxSound> kept = keyed->load(rt::Value("gx/sounds/beep.ogg"));
  EXPECT_EQ(kept, effect);
  kept->play();
  advance(kept->get_length() + 10);
  EXPECT_TRUE(kept->exists);
  EXPECT_NE(keyed->play(rt::Value("gx/sounds/beep.ogg")), kept);
}

TEST_F(SoundTest, MissingSaveFieldsGiveFullVolumeUnmuted) {
  EXPECT_EQ(gx::GxG::sound->volume, 1.0);
  EXPECT_FALSE(gx::GxG::sound->muted);
  ASSERT_TRUE(gx::GxG::sound->prefsSave());
}

TEST_F(SoundTest, VolumeAndMuteAreReadFromTheEngineSlotWhateverGxSaveIsBoundTo) {
  // Run 1: the values go into "gx" while GxG.save is the game's slot.
  gx::GxG::save->bind(rt::Value("gx"));
  gx::GxG::sound->set_volume(0.3);
  gx::GxG::sound->muted = true;
  gx::GxG::save->bind(rt::Value("game"), rt::Value("tolvadev"));
  rt::Ref<gx::GxSave> prefs = gx::GxG::sound->prefsSave();
  rt::setField(rt::Value(prefs->data), "mute", rt::Value(gx::GxG::sound->muted));
  rt::setField(rt::Value(prefs->data), "volume", rt::Value(gx::GxG::sound->volume));
  prefs->flush();
  gx::GxG::save->flush();
  // Run 2: the stores are read again from disk.
  gx::GxG::sound->destroy(true);
  // Cleared so that newFrontEnd does not destroy the same front end twice. The shared objects are
  // dropped before it is built, because it reads volume and mute while being constructed.
  gx::GxG::sound = nullptr;
  gx::SharedObject::resetForTests();
  newFrontEnd();
  EXPECT_DOUBLE_EQ(gx::GxG::sound->volume, 0.3);
  EXPECT_TRUE(gx::GxG::sound->muted);
  auto game = rt::New<gx::GxSave>();
  game->bind(rt::Value("game"), rt::Value("tolvadev"));
  EXPECT_FALSE(rt::hasField(rt::Value(game->data), "volume"));
  EXPECT_FALSE(rt::hasField(rt::Value(game->data), "mute"));
}

}  // namespace
