// The background video: the calls on the player by name, its sprite behind
// the characters, pausing until the song starts, and the focus listeners.
#include <gtest/gtest.h>

#include "game/play/GlobalVideo.h"
#include "game/play/WebmHandler.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "tests/game/play/PlayProbe.h"

namespace {

using game::PlayState;

class VideoTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    bare();
    state->add(rt::New<gx::GxSprite>());  // scenery before the characters
    state->add(gf);
    state->add(bf);
    state->add(dad);
  }
  static void focus(const char* type) {
    platform::Lib::get_stage()->dispatchEvent(rt::New<platform::Event>(type));
  }
  rt::Ref<game::WebmHandler> handler() {
    return rt::Ref<game::WebmHandler>(dynamic_cast<game::WebmHandler*>(PlayState::webmHandler.get()));
  }
};

TEST_F(VideoTest, ThePlayerIsCalledByNameAndTheVideoGoesBehindTheCharacters) {
  std::vector<std::string> lines = traced([&] { state->backgroundVideo("assets/videos/intro.webm"); });
  ASSERT_TRUE(handler());
  EXPECT_EQ(handler()->calls, (std::vector<std::string>{"source", "makePlayer", "source", "clearPause",
                                                         "updatePlayer", "show", "restart", "pause"}));
  EXPECT_EQ(handler()->videoPath, "assets/videos/intro.webm");
  EXPECT_EQ(handler()->webm->name, "WEBM SHIT");
  EXPECT_EQ(game::WebmPlayer::SKIP_STEP_LIMIT, 90);
  EXPECT_TRUE(game::GlobalVideo::isWebm);
  EXPECT_TRUE(state->useVideo);
  ASSERT_EQ(state->length, 5);
  EXPECT_EQ(state->memberAt(1), state->videoSprite.get());
  EXPECT_EQ(state->memberAt(2), gf.get());
  EXPECT_EQ(state->memberAt(3), bf.get());
  EXPECT_EQ(state->memberAt(4), dad.get());
  EXPECT_EQ(state->videoSprite->x, -470);
  EXPECT_EQ(state->videoSprite->y, -30);
  EXPECT_EQ(state->videoSprite->scale->x, std::trunc(state->videoSprite->frameWidth * 1.2) / state->videoSprite->frameWidth);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("poggers"), std::string::npos);
}

TEST_F(VideoTest, AfterTheSongStartsTheVideoPlaysAtOnce) {
  state->songStarted = true;
  state->backgroundVideo("v.webm");
  EXPECT_EQ(handler()->calls.back(), "resume");
}

TEST_F(VideoTest, LosingFocusPausesOnceAndNothingAfterDestroy) {
  state->backgroundVideo("v.webm");
  focus(platform::Event::DEACTIVATE);
  EXPECT_TRUE(state->paused);
  EXPECT_FALSE(state->persistentUpdate);
  EXPECT_TRUE(state->persistentDraw);
  state->persistentUpdate = true;
  focus(platform::Event::DEACTIVATE);  // already paused: nothing
  EXPECT_TRUE(state->persistentUpdate);

  state->paused = false;
  state->destroy();
  state->destroy();
  focus(platform::Event::DEACTIVATE);
  EXPECT_FALSE(state->paused);
}

}  // namespace
