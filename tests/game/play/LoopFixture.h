#pragma once
// A song through the game loop at 120 updates a second: the fake audio
// backend moves on with the frames, the save and player one's controls are
// set up as the title screen does, and key events reach the stage as the
// platform delivers them between frames.
#include "platform/audio/FakeAudioBackend.h"
#include "platform/display/InputEvents.h"
#include "tests/game/play/PlayFixture.h"

namespace gametest {

class LoopTest : public PlayTest {
 protected:
  static constexpr double FRAME_MS = 1000.0 / 120;

  void SetUp() override;
  void TearDown() override;
  // One frame; the audio moves on with the game.
  void tick();
  // A new play state switched to and given its first frame.
  rt::Ref<game::PlayState> start();
  // A stage key event of an arrow (lane 0-3), as the kit translates the key (codes 37-40).
  static rt::Ref<platform::KeyboardEvent> keyEvent(bool down, int32_t lane);
  void key(bool down, int32_t lane) { stage->dispatchEvent(keyEvent(down, lane)); }

  platform::FakeAudioBackend* backend = nullptr;
};

}  // namespace gametest
