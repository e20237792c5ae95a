/*
 * Plays a song in fixed steps on a fake audio backend. SetUp installs the backend before the base
 * fixture runs, start() switches to a new play state and gives it one tick, and a tick moves the
 * audio before the game frame. TearDown destroys the current state before the mixer is reset.
 */
#include "tests/game/play/LoopFixture.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "engine/core/GxG.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/KeyTranslation.h"

namespace gametest {

namespace {
const int32_t SCANCODES[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT};
const int32_t KEYSYMS[] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};
}  // namespace

void LoopTest::SetUp() {
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  // Taken before the move, which leaves the local pointer empty; tick() uses it to move the audio
  // clock.
  backend = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  updateRate = 120;
  PlayTest::SetUp();
  game::TolvaEngineData::initSave();
  game::PlayerSettings::init();  // as the title screen does, with the replay folder
}

void LoopTest::TearDown() {
  if (gx::GxG::get_state()) gx::GxG::get_state()->destroy();
  PlayTest::TearDown();
  platform::SoundMixer::reset();
}

void LoopTest::tick() {
  backend->advance(FRAME_MS);
  platform::SoundMixer::poll();
  frame(FRAME_MS);
}

rt::Ref<game::PlayState> LoopTest::start() {
  // As the loading screen does before a song: the week's library first.
  game::Paths::setCurrentLevel("week" + std::to_string(game::songSetup().storyWeek));
  rt::Ref<game::PlayState> play = rt::New<game::PlayState>();
  gx::GxG::switchState(play);
  tick();
  return play;
}

rt::Ref<platform::KeyboardEvent> LoopTest::keyEvent(bool down, int32_t lane) {
  // The lane indexes both tables unchecked, so it must be 0 to 3.
  const platform::KitKey k = platform::translateKey(SCANCODES[lane], KEYSYMS[lane], 0);
  return rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                                          true, false, k.charCode, k.keyCode);
}

}  // namespace gametest
