// The step handler (resync, the "conflict" swap, the script, presence),
// sub-states while paused, the camera's zoom-in, and the stage props: the
// car, the train, the lightning and the limo dancers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/GxSubState.h"
#include "engine/core/GxTimer.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/PlayStage.h"
#include "game/play/SongTallies.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxStateAccess.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/BackgroundDancerAccess.h"
#include "tests/game/play/access/CharacterAccess.h"

using gxtest::StateAccess;

using gametest::BackgroundDancerAccess;
using gametest::CharacterAccess;
using gametest::MusicBeatStateAccess;

namespace {

using game::Conductor;
using game::PlayState;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::ScoreIn;
using gametest::StageIn;

// Calls the step handler and the stage props' methods directly on a bare play state, without
// running a song up to them. A test puts the fields it needs in place through the access classes,
// makes the call, and reads back fields, the calls the probe characters noted, or the sounds that
// started. Where the code draws random numbers, a second generator with the same seed makes the
// same draws in the same order to predict the outcome, so a changed order of draws in the code
// breaks these tests.
class StepTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    // The fake backend goes in before the base set-up, so that sounds made from there on already
    // play on it.
    platform::SoundMixer::setBackend(std::move(fake));
    PlayProbeTest::SetUp();
    setSetting("distractions", rt::Value(true));
    bare();
  }
  void TearDown() override {
    // The reverse of the set-up: the base lets go of its objects while the fake backend is still
    // in place, and the mixer is reset last.
    PlayProbeTest::TearDown();
    platform::SoundMixer::reset();
  }
  // The instrumental and the vocals of a shipped song, playing.
  void tracks() {
    gx::GxG::sound->playMusic(rt::Value(game::Paths::inst("Bopeebo")), 1, false);
    ClockIn::vocals(*state) = rt::New<gx::GxSound>();
    ClockIn::vocals(*state)->loadEmbedded(rt::Value(game::Paths::voices("Bopeebo")));
    // Vocals are built by hand, so they have to be entered in the sound list here; playMusic looks
    // after the instrumental.
    gx::GxG::sound->list->add(ClockIn::vocals(*state));
    ClockIn::vocals(*state)->play();
  }
  void step(int32_t s) {
    // The counters are set before the handler runs because it reads them. The beat is the whole
    // part of a quarter of the step: step 5 is in beat 1, step 1216 in beat 304.
    MusicBeatStateAccess::curStep(*state) = s;
    MusicBeatStateAccess::curBeat(*state) = s / 4;
    state->stepHit();
  }
  // Each draw moves the generator's current seed on, so an unchanged seed shows that nothing was
  // drawn.
  static int32_t seedNow() { return gx::GxG::random->get_currentSeed(); }
};

// ---- Steps -----------------------------------------------------------------------------

TEST_F(StepTest, OnlyADriftBeyond20msResyncs) {
  tracks();
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  struct Case {
    double drift;  // music time minus the clock
    bool resync;
  };
  // The limit itself is still tolerated, in both directions; only more than 20 ms counts as drift.
  for (const Case& c : {Case{20, false}, Case{-20, false}, Case{20.5, true}, Case{-20.5, true}, Case{0, false}}) {
    SCOPED_TRACE(c.drift);
    music->set_time(10000);
    // A drift of 20.5 puts the clock at 9979.5 and one of -20.5 at 10020.5. Both end at 10000, so
    // a resync may also move the clock back. Music and clock are set anew in each round because a
    // resync changes the clock.
    Conductor::songPosition = 10000 - c.drift;
    step(1);
    EXPECT_EQ(Conductor::songPosition, c.resync ? 10000 : 10000 - c.drift);
  }
}

TEST_F(StepTest, ConflictSwapsToMarloOnlyAtStep1216) {
  struct Case {
    const char* song;
    int32_t step;
    bool swaps;
  };
  // The song's name matches in any case, but the step must be exactly 1216: the swap does not
  // happen late if that step is passed over.
  for (const Case& c : {Case{"Conflict", 1216, true}, Case{"CONFLICT", 1216, true}, Case{"conflict", 1215, false},
                        Case{"conflict", 1217, false}, Case{"Roses", 1216, false}}) {
    SCOPED_TRACE(std::string(c.song) + " " + std::to_string(c.step));
    // Each case starts from a new bare state, since a swap replaces the shared opponent and
    // changes the member list.
    bare();
    state->add(gf);
    state->add(dad);
    state->add(bf);
    state->curSong = c.song;
    step(c.step);
    if (!c.swaps) {
      EXPECT_EQ(game::PlayStage::dad, dad);
      continue;
    }
    // The fixture's dad still points to the old opponent, so a different pointer in PlayStage
    // proves that a new character was made.
    ASSERT_NE(game::PlayStage::dad, dad);
    EXPECT_EQ(game::PlayStage::dad->curCharacter, "marlo");
    EXPECT_FALSE(CharacterAccess::isPlayer(*game::PlayStage::dad));
    // The old opponent's slot: drawn between the other two as before.
    EXPECT_EQ(state->length, 3);
    EXPECT_EQ(state->memberAt(1), game::PlayStage::dad.get());
  }
}

TEST_F(StepTest, TheScriptHearsEveryStepWhenItRuns) {
  rt::Ref<gametest::LuaProbe> lua = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = lua;
  step(5);
  EXPECT_TRUE(lua->calls.empty());  // no script found at creation
  PlayIn::executeModchart(*state) = true;
  step(6);
  // The variable is sent before the callback, so a script that reads curStep inside stepHit sees
  // the new step.
  EXPECT_EQ(lua->calls, (std::vector<std::string>{"curStep=6", "stepHit(6)"}));
}

TEST_F(StepTest, EveryStepResendsThePresenceWithTheTimeLeft) {
  tracks();
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  StageIn::detailsText(*state) = "Freeplay";
  StageIn::storyDifficultyText(*state) = "Hard";
  StageIn::iconRPC(*state) = "dad";
  ScoreIn::accuracy(*state) = 95.456;
  ScoreIn::songScore(*state) = 1234;
  game::songTallies().misses = 2;
  music->set_time(10000);
  // Clock and music agree, so no resync moves the position that the time left is worked out from.
  Conductor::songPosition = 10000;
  presence->calls.clear();
  step(1);
  step(2);
  ASSERT_EQ(presence->calls.size(), 2u);
  const gametest::PresenceCall& call = presence->calls.back();
  EXPECT_EQ(call.details, "Freeplay x (Hard) " + game::Ratings::GenerateLetterRank(95.456));
  // The accuracy is rounded to two decimals: 95.456 is shown as 95.46.
  EXPECT_EQ(call.state, "Acc: 95.46% | Score: 1234 | Misses: 2");
  EXPECT_EQ(call.smallImageKey, "dad");
  EXPECT_TRUE(call.hasStartTimestamp);
  // The test never sets the song's length; it is taken from the music.
  EXPECT_EQ(ClockIn::songLength(*state), music->get_length());
  // The end is the time left, not a point in time: a track of 60000 ms at 10000 would give 50000.
  EXPECT_EQ(call.endTimestamp, music->get_length() - 10000);
}

TEST_F(StepTest, OpeningAnOverlayWhilePausedFreezesTracksAndCountdown) {
  tracks();
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  StageIn::storyDifficultyText(*state) = "Normal";
  // Ten seconds is long enough that the countdown cannot run out during the test.
  PlayIn::startTimer(*state) = rt::New<gx::GxTimer>()->start(10);
  presence->calls.clear();

  // Not paused: the overlay opens and nothing else changes.
  rt::Ref<gx::GxSubState> first = rt::New<gx::GxSubState>();
  state->openSubState(first);
  // Opening only files a request, so the request is what can be checked here. The one made while
  // paused replaces the first.
  EXPECT_EQ(StateAccess::_requestedSubState(*state), first);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(ClockIn::vocals(*state)->get_playing());
  EXPECT_TRUE(PlayIn::startTimer(*state)->active);
  EXPECT_TRUE(presence->calls.empty());

  // This flag alone decides whether opening an overlay also stops the tracks and the countdown and
  // reports the pause.
  ClockIn::paused(*state) = true;
  rt::Ref<gx::GxSubState> second = rt::New<gx::GxSubState>();
  state->openSubState(second);
  EXPECT_EQ(StateAccess::_requestedSubState(*state), second);
  EXPECT_FALSE(music->get_playing());
  EXPECT_FALSE(ClockIn::vocals(*state)->get_playing());
  EXPECT_FALSE(PlayIn::startTimer(*state)->active);
  ASSERT_EQ(presence->calls.size(), 1u);
  EXPECT_EQ(presence->calls[0].details, "PAUSED on x (Normal) " + game::Ratings::GenerateLetterRank(0));
  EXPECT_EQ(presence->calls[0].state, "Acc: 0% | Score: 0 | Misses: 0");
  // With no start and an end of 0, the presence shows no running time during the pause.
  EXPECT_FALSE(presence->calls[0].hasStartTimestamp);
  EXPECT_EQ(presence->calls[0].endTimestamp, 0);

  // A countdown that has finished is left as it is.
  PlayIn::startTimer(*state)->active = true;
  // Active and finished together is an artificial mix: if the code paused finished countdowns too,
  // active would turn false.
  PlayIn::startTimer(*state)->finished = true;
  state->openSubState(rt::New<gx::GxSubState>());
  EXPECT_TRUE(PlayIn::startTimer(*state)->active);
  PlayIn::startTimer(*state)->cancel();
}

TEST_F(StepTest, TheCameraZoomsInOverOneBeat) {
  Conductor::changeBPM(120);  // a beat of 0.5 s
  gx::GxG::camera->set_zoom(1);
  state->tweenCamIn();
  // 30 frames are 0.25 s, half the beat, so the zoom is still on its way. The 32 that follow make
  // about 0.517 s, two frames more than the whole tween.
  for (int32_t i = 0; i < 30; ++i) frame(1000.0 / 120);
  EXPECT_NE(gx::GxG::camera->zoom, 1.3);
  for (int32_t i = 0; i < 32; ++i) frame(1000.0 / 120);
  EXPECT_DOUBLE_EQ(gx::GxG::camera->zoom, 1.3);
}

// ---- The car ---------------------------------------------------------------------------

TEST_F(StepTest, TheCarDrivesAtItsDrawOverTheFrameTimeAndParksAfterTwoSeconds) {
  StageIn::fastCar(*state) = rt::New<gx::GxSprite>(0, 0);
  // A seed whose speed draw is 200: 200 × 120 × 3 px/s at 1/120 s.
  int32_t seed = 1;
  // Tries seeds until the second draw is 200. The first draw picks the sound and has to be made
  // here as well, or the speed would be compared with the wrong number.
  for (;; ++seed) {
    rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(seed);
    ref->int_(0, 1);
    if (ref->int_(170, 220) == 200) break;
  }
  // The search has already used up its generator's draws, so the sound is predicted by a new one
  // with the seed that was found.
  rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(seed);
  const int32_t which = ref->int_(0, 1);
  gx::GxG::random->set_initialSeed(seed);
  // The speed is the draw divided by the frame time, times 3, so the frame time has to be fixed:
  // 200 / (1/120) * 3 = 72000.
  gx::GxG::elapsed = 1.0 / 120;
  // Called here for its side effect: sounds that are already there are not counted as new by the
  // next call.
  newSounds({"carPass0", "carPass1"});
  state->fastCarDrive();
  EXPECT_DOUBLE_EQ(StageIn::fastCar(*state)->velocity->x, 72000);
  // The car stays barred from another drive until the reset two seconds later, which allows it
  // again.
  EXPECT_FALSE(StageIn::fastCarCanDrive(*state));
  EXPECT_EQ(newSounds({"carPass0", "carPass1"}), std::vector<std::string>{"carPass" + std::to_string(which) + "@0.7"});

  const int32_t frames = stepUntil([&] { return StageIn::fastCarCanDrive(*state); }, 400);
  // Two seconds at 120 frames a second are 240 frames. The margin of 2 allows for rounding in the
  // summed frame times, and the limit of 400 ends the wait if the car never parks.
  EXPECT_NEAR(frames, 240, 2);
  EXPECT_EQ(StageIn::fastCar(*state)->x, -12600);
  EXPECT_GE(StageIn::fastCar(*state)->y, 140);
  EXPECT_LE(StageIn::fastCar(*state)->y, 250);
  EXPECT_EQ(StageIn::fastCar(*state)->velocity->x, 0);
}

TEST_F(StepTest, AFrameTimeOfZeroDrivesTheCarAtTheTargetStep) {
  StageIn::fastCar(*state) = rt::New<gx::GxSprite>(0, 0);
  // Dividing by a frame time of zero would give an infinite speed, and a negative one would send
  // the car backward. In both cases one frame at the target rate is used instead: at 120 a second,
  // a draw of 200 gives 72000 again.
  for (double elapsed : {0.0, -0.01}) {
    gx::GxG::random->set_initialSeed(99);
    rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(99);
    ref->int_(0, 1);
    const int32_t draw = ref->int_(170, 220);
    gx::GxG::elapsed = elapsed;
    state->fastCarDrive();
    EXPECT_DOUBLE_EQ(StageIn::fastCar(*state)->velocity->x, draw / (1.0 / gx::GxG::updateFramerate) * 3) << elapsed;
  }
}

// ---- The train -------------------------------------------------------------------------

TEST_F(StepTest, TheTrainWaitsForItsSoundThenPassesEightCarsAndResets) {
  // The train's sound belongs to this week, so the level must be set before its path is looked up.
  game::Paths::setCurrentLevel("week3");
  StageIn::trainSound(*state) = gx::GxG::sound->load(rt::Value(game::Paths::sound("train_passes")));
  StageIn::phillyTrain(*state) = rt::New<gx::GxSprite>(2000, 360);
  state->trainStart();
  EXPECT_TRUE(StageIn::trainMoving(*state));
  EXPECT_TRUE(StageIn::trainSound(*state)->get_playing());
  // A start while it plays does not restart the sound.
  StageIn::trainSound(*state)->set_time(1000);
  state->trainStart();
  EXPECT_EQ(StageIn::trainSound(*state)->get_time(), 1000);

  // One millisecond before the cue nothing moves and the girlfriend's hair stays still; at 4700
  // the train sets off.
  StageIn::trainSound(*state)->set_time(4699);
  state->updateTrainPos();
  EXPECT_FALSE(StageIn::startedMoving(*state));
  EXPECT_EQ(StageIn::phillyTrain(*state)->x, 2000);
  EXPECT_TRUE(gf->calls.empty());

  StageIn::trainSound(*state)->set_time(4700);
  int32_t wraps = 0;
  int32_t calls = 0;
  double lowest = 2000;
  // The limit on calls ends the loop if the train never finishes.
  while (StageIn::trainMoving(*state) && calls < 1000) {
    const int32_t cars = StageIn::trainCars(*state);
    state->updateTrainPos();
    ++calls;
    // The call that ends the pass also puts the train back at its start, so that place is left out
    // of the lowest one.
    if (StageIn::trainMoving(*state)) lowest = std::min(lowest, StageIn::phillyTrain(*state)->x);
    // The car count falls by one each time the train jumps back to -1150. The refill at the end
    // raises it and is not counted.
    if (StageIn::trainCars(*state) < cars) ++wraps;
  }
  EXPECT_EQ(wraps, 8);
  // From 2000 by 400 a call: 11 calls to pass -2000, then 3 a car from
  // -1150, then 8 more to pass -4000.
  EXPECT_EQ(calls, 11 + 7 * 3 + 8);
  EXPECT_GE(lowest, -4000);
  EXPECT_EQ(gf->calls.front(), "hairBlow");
  EXPECT_EQ(gf->calls.back(), "hairFall");
  EXPECT_EQ(StageIn::phillyTrain(*state)->x, gx::GxG::width + 200);
  // The cars are back at 8, so the next train can pass in the same way.
  EXPECT_EQ(StageIn::trainCars(*state), 8);
  EXPECT_FALSE(StageIn::trainFinishing(*state));
  EXPECT_FALSE(StageIn::startedMoving(*state));
}

// ---- The lightning ---------------------------------------------------------------------

TEST_F(StepTest, LightningThundersFlashesAndScares) {
  // A reference to the state's own field, so the sprite assigned to it becomes the state's house.
  rt::Ref<gx::GxSprite>& house = StageIn::halloweenBG(*state);
  house = rt::New<gx::GxSprite>(0, 0);
  house->makeGraphic(10, 10);
  // Both animations show the same single frame; only the name tells which one plays.
  for (const char* a : {"idle", "lightning"}) house->animation->add(a, rt::newArray({rt::Value(0)}));
  house->animation->play("idle");
  gx::GxG::random->set_initialSeed(4321);
  rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(4321);
  // The strike draws the thunder sound first and the wait until the next strike second, and the
  // prediction has to keep that order.
  const int32_t thunder = ref->int_(1, 2);
  const int32_t wait = ref->int_(8, 24);
  MusicBeatStateAccess::curBeat(*state) = 37;
  newSounds({"thunder_1", "thunder_2"});
  state->lightningStrikeShit();
  EXPECT_EQ(newSounds({"thunder_1", "thunder_2"}),
            std::vector<std::string>{"thunder_" + std::to_string(thunder) + "@1"});
  EXPECT_EQ(*StageIn::halloweenBG(*state)->animation->get_curAnim()->name, "lightning");
  // The strike notes the beat it fell on and the wait it drew, from which the next one can be
  // timed.
  EXPECT_EQ(StageIn::lightningStrikeBeat(*state), 37);
  EXPECT_EQ(StageIn::lightningOffset(*state), wait);
  EXPECT_EQ(bf->calls, std::vector<std::string>{"scared!"});
  EXPECT_EQ(gf->calls, std::vector<std::string>{"scared!"});
}

TEST_F(StepTest, WithoutDistractionsNoPropMovesSoundsOrDraws) {
  setSetting("distractions", rt::Value(false));
  game::Paths::setCurrentLevel("week3");
  StageIn::fastCar(*state) = rt::New<gx::GxSprite>(5, 6);
  StageIn::phillyTrain(*state) = rt::New<gx::GxSprite>(2000, 360);
  StageIn::trainSound(*state) = gx::GxG::sound->load(rt::Value(game::Paths::sound("train_passes")));
  StageIn::halloweenBG(*state) = rt::New<gx::GxSprite>(0, 0);
  // These values are chosen so that a method that did act would show: resetting the car would
  // allow it to drive and park it at -12600, and resetting the train would refill the cars to 8.
  StageIn::fastCarCanDrive(*state) = false;
  StageIn::startedMoving(*state) = true;
  StageIn::trainCars(*state) = 3;
  gx::GxG::random->set_initialSeed(77);
  const int32_t seed = seedNow();
  newSounds({"carPass0", "carPass1", "thunder_1", "thunder_2", "train_passes"});
  state->fastCarDrive();
  state->resetFastCar();
  state->trainStart();
  // Well past the 4700 ms cue, so the train's standing still is due to the setting and not to the
  // sound's time.
  StageIn::trainSound(*state)->set_time(5000);
  state->updateTrainPos();
  state->trainReset();
  state->lightningStrikeShit();
  // No draw was made either, so turning distractions off leaves the generator's sequence as it
  // was.
  EXPECT_EQ(seedNow(), seed);
  EXPECT_TRUE(newSounds({"carPass0", "carPass1", "thunder_1", "thunder_2", "train_passes"}).empty());
  EXPECT_EQ(StageIn::fastCar(*state)->x, 5);
  EXPECT_EQ(StageIn::fastCar(*state)->velocity->x, 0);
  EXPECT_FALSE(StageIn::fastCarCanDrive(*state));
  EXPECT_FALSE(StageIn::trainMoving(*state));
  EXPECT_EQ(StageIn::phillyTrain(*state)->x, 2000);
  EXPECT_EQ(StageIn::trainCars(*state), 3);
  EXPECT_EQ(StageIn::lightningStrikeBeat(*state), 0);
  EXPECT_TRUE(gf->calls.empty());
  EXPECT_TRUE(bf->calls.empty());
}

// ---- The limo dancers ------------------------------------------------------------------

TEST_F(StepTest, ADancerAlternatesAndEveryStepRestarts) {
  rt::Ref<game::BackgroundDancer> d = rt::New<game::BackgroundDancer>(130, 80);
  EXPECT_EQ(d->x, 130);
  EXPECT_EQ(d->y, 80);
  EXPECT_TRUE(d->antialiasing);
  EXPECT_FALSE(BackgroundDancerAccess::danceDir(*d));
  // The dancer has only its left and right steps, so it cannot be sent to an "idle" animation.
  EXPECT_FALSE(d->animation->getByName("idle"));
  auto current = [&] { return *d->animation->get_curAnim()->name; };
  auto frameNow = [&] { return d->animation->get_curAnim()->curFrame; };
  EXPECT_EQ(current(), "danceLeft");
  EXPECT_EQ(d->animation->getByName("danceLeft")->get_numFrames(), 15);
  EXPECT_EQ(d->animation->getByName("danceRight")->get_numFrames(), 15);
  EXPECT_EQ(d->animation->getByName("danceRight")->frameRate, 24);
  EXPECT_FALSE(d->animation->getByName("danceRight")->looped);

  for (const char* expected : {"danceRight", "danceLeft", "danceRight"}) {
    // At 24 frames a second, 0.2 s is 4.8 frames, so the animation has left its first frame and a
    // return to 0 proves a restart.
    d->update(0.2);  // well into the step
    EXPECT_GT(frameNow(), 0);
    d->dance();
    EXPECT_EQ(current(), expected);
    EXPECT_EQ(frameNow(), 0);
  }
  // The same step twice in a row still starts again from its first frame.
  d->update(0.2);
  // The dancer now shows danceRight. With the direction set back to false, the next dance picks
  // danceRight again, which would simply run on if the step were not forced to restart.
  BackgroundDancerAccess::danceDir(*d) = false;
  // Called by name, as dynamic code would, which also shows that the method and the danceDir field
  // can be reached that way.
  rt::callMethod(rt::Value(d), "dance", {});
  EXPECT_EQ(current(), "danceRight");
  EXPECT_EQ(frameNow(), 0);
  EXPECT_EQ(rt::field(rt::Value(d), "danceDir"), rt::Value(true));
  // The dancer was never added to a state, so the test destroys it itself.
  d->destroy();
}

}  // namespace
