// The background video: the handler over the platform's player (its flags,
// the pause switch, the end of the stream), the letterbox, the holder's
// statics by name, and the play state's video: the sprite behind the
// characters, pausing until the song starts, and the focus listeners.
// The WebMs are made with the ffmpeg command at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/Song.h"
#include "game/play/GlobalVideo.h"
#include "game/play/SongSetup.h"
#include "game/play/WebmHandler.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Reflect.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/WebmHandlerAccess.h"
#include "tests/platform/video/WebmFiles.h"

using gametest::WebmHandlerAccess;

namespace {

using game::GlobalVideo;
using game::PlayState;
using game::WebmHandler;
using gametest::ClockIn;
using gametest::StageIn;

// Bound first in the test that then loads another file, so the pictures before and after can be
// compared.
constexpr const char* PLACEHOLDER = "assets/videos/daWeirdVid/dontDelete.webm";

// These tests run a real player over generated WebM files, with time under their own control: a
// manual clock is advanced and a frame event sent by hand, so nothing depends on real playback
// speed. Some work on a handler alone, made with a path and then a player; others go through the
// play state's backgroundVideo, which leaves its handler in a static on PlayStage. The handler's
// hidden flags are read through an access helper and compared as one string.
class VideoTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so neither the base setup nor the test body runs on a
    // machine without ffmpeg.
    if (!gxtest::WebmFiles::haveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed: no WebM fixtures";
    PlayProbeTest::SetUp();
    bare();
    // Scenery takes index 0 and the characters 1 to 3, the order the insertion test counts on: the
    // video must land at index 1 and push the characters to 2, 3 and 4.
    state->add(rt::New<gx::GxSprite>());  // scenery before the characters
    state->add(gf);
    state->add(bf);
    state->add(dad);
    video = files.redBlue();
    ASSERT_FALSE(video.empty()) << "ffmpeg could not make the fixture";
  }
  static void focus(const char* type) {
    platform::Lib::get_stage()->dispatchEvent(rt::New<platform::Event>(type));
  }
  // Gives an empty Ref when the static holds no handler or one of another type, so callers assert
  // it before use.
  static rt::Ref<WebmHandler> handler() {
    return rt::Ref<WebmHandler>(dynamic_cast<WebmHandler*>(game::PlayStage::webmHandler.get()));
  }
  // A handler bound to the red/blue video, as the play state makes one.
  rt::Ref<WebmHandler> made() {
    rt::Ref<WebmHandler> h = rt::New<WebmHandler>();
    // The path must come first, because makePlayer opens whatever path the handler holds at that
    // moment.
    h->source(rt::Value(video));
    h->makePlayer();
    return h;
  }
  // One frame event of the player after the clock moved by ms.
  void frame(WebmHandler& h, double ms = 0) {
    // The clock moves before the event, so the player handles this frame at the new time. With the
    // default of 0 a frame is handled without time passing.
    app->manualClock()->advance(ms);
    h.webm()->dispatchEvent(rt::New<platform::Event>(platform::Event::ENTER_FRAME));
  }
  static char colour(WebmHandler& h) {
    // Samples one pixel well inside the picture. The value is ARGB, so red sits in bits 16 to 23
    // and blue in the lowest 8: 0xFFF00A05 gives r = 240 and b = 5, read as 'r'. The margins
    // accept a red or blue that isn't pure, and anything between gives '?'.
    const int32_t argb = h.webm()->bitmapData->getPixel32(32, 18);
    const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
    return r > 200 && b < 60 ? 'r' : b > 200 && r < 60 ? 'b' : '?';
  }
  static std::string flags(WebmHandler& h) {
    std::string s;
    using A = WebmHandlerAccess;
    // Six digits here, with `initialized` in front: "101100" is initialized, restarted and played.
    for (bool f : {A::initialized(h), A::stopped(h), A::restarted(h), A::played(h), A::ended(h), A::paused(h)})
      s += f ? '1' : '0';
    return s;  // initialized, stopped, restarted, played, ended, paused
  }

  gxtest::WebmFiles files;
  std::string video;
};

TEST_F(VideoTest, TheHandlersMembersAndTheHoldersStaticsByName) {
  const std::vector<std::string> members = WebmHandler::staticClass().memberNames();
  EXPECT_EQ(members, (std::vector<std::string>{
                         "webm", "vidPath", "io", "initialized", "source", "makePlayer", "updatePlayer", "play",
                         "stop", "restart", "update", "stopped", "restarted", "played", "ended", "paused", "pause",
                         "resume", "togglePause", "clearPause", "onStop", "onRestart", "onPlay", "onEnd", "alpha",
                         "unalpha", "hide", "show"}));
  const rt::Value holder = rt::resolveClass("game.video.GlobalVideo");
  // These defaults must be read before setWebm below, which fills `webm` and turns `isWebm` on.
  EXPECT_TRUE(rt::getStatic(holder, "video").isNull());
  EXPECT_TRUE(rt::getStatic(holder, "webm").isNull());
  EXPECT_FALSE(rt::getStatic(holder, "isWebm").asBool());
  EXPECT_FALSE(rt::getStatic(holder, "isAndroid").asBool());
  EXPECT_EQ(rt::getStatic(holder, "daAlpha1").asNumber(), 0.2);
  EXPECT_EQ(rt::getStatic(holder, "daAlpha2").asNumber(), 1.0);
  EXPECT_FALSE(GlobalVideo::get());  // before the first setWebm
  EXPECT_EQ(GlobalVideo::staticClass().staticNames(),
            (std::vector<std::string>{"video", "webm", "isWebm", "isAndroid", "daAlpha1", "daAlpha2", "setWebm",
                                      "setVid", "getWebm", "getVid", "get", "calc"}));

  rt::Ref<WebmHandler> h = rt::New<WebmHandler>();
  GlobalVideo::setWebm(h);
  EXPECT_EQ(rt::getStatic(holder, "webm").asObject(), h.get());
  EXPECT_TRUE(rt::getStatic(holder, "isWebm").asBool());
  EXPECT_EQ(GlobalVideo::get().get(), h.get());
  EXPECT_EQ(GlobalVideo::getWebm().get(), h.get());
  // setWebm fills only its own slot; get then returns that handler while getVid stays empty.
  EXPECT_FALSE(GlobalVideo::getVid());
}

TEST_F(VideoTest, TheLetterboxFitsTheDesignPictureIntoTheStage) {
  struct Row {
    int32_t w, h;
    double x, y, width, height;
  };
  // The picture is 16:9. At 1280x1024 the full width gives a height of 720, and (1024 - 720) / 2 =
  // 152 is the top bar; at 2560x1080 the width is 1920, leaving 320 at each side. At 1366x768 the
  // sizes are whole, but the offsets come from unrounded ones: (1366 - 1365.33) / 2 = 1/3 and (768
  // - 768.375) / 2 = -0.1875.
  const Row rows[] = {{1280, 720, 0, 0, 1280, 720},      {1920, 1080, 0, 0, 1920, 1080},
                      {1280, 1024, 0, 152, 1280, 720},   {2560, 1080, 320, 0, 1920, 1080},
                      {800, 600, 0, 75, 800, 450},       {1366, 768, 1.0 / 3, -0.1875, 1365, 768}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    platform::Lib::get_stage()->resizeTo(r.w, r.h);
    // Offsets may be fractions such as 1/3, so they get a tolerance, while the whole-number sizes
    // are compared exactly.
    EXPECT_NEAR(GlobalVideo::calc(0).asNumber(), r.x, 1e-9);
    EXPECT_NEAR(GlobalVideo::calc(1).asNumber(), r.y, 1e-9);
    EXPECT_EQ(GlobalVideo::calc(2).asNumber(), r.width);
    EXPECT_EQ(GlobalVideo::calc(3).asNumber(), r.height);
  }
  // Only 0 to 3 name a value; an index on either side gives null, not a number.
  EXPECT_TRUE(GlobalVideo::calc(4).isNull());
  EXPECT_TRUE(GlobalVideo::calc(-1).isNull());

  platform::Lib::get_stage()->resizeTo(1280, 1024);
  rt::Ref<WebmHandler> h = made();
  h->update(0.016);
  // The 1280x1024 row again, now through update: the player itself is moved and scaled to the
  // letterbox.
  EXPECT_EQ(h->webm()->y, 152);
  EXPECT_EQ(h->webm()->get_width(), 1280);
  EXPECT_EQ(h->webm()->get_height(), 720);
}

TEST_F(VideoTest, AFreshHandlerKeepsItsPathAndDoesNothingBeforeItsPlayer) {
  rt::Ref<WebmHandler> h = rt::New<WebmHandler>();
  EXPECT_EQ(WebmHandlerAccess::vidPath(*h), "");
  h->source(rt::Value(video));
  h->source(rt::Value(""));
  h->source(rt::Value());
  EXPECT_EQ(WebmHandlerAccess::vidPath(*h), video);
  // Called by name with no player made yet, so each of these must return without touching one.
  // update needs an argument and is called separately below.
  for (const char* name : {"play", "stop", "restart", "pause", "resume", "togglePause", "clearPause", "alpha",
                           "unalpha", "hide", "show", "updatePlayer"})
    rt::callMethod(rt::Value(h), name, {});
  h->update(0);
  EXPECT_EQ(flags(*h), "000000");
  EXPECT_FALSE(h->webm());
}

TEST_F(VideoTest, MakePlayerBindsAHiddenPlayerAndUpdatePlayerANewFile) {
  rt::Ref<WebmHandler> h = rt::New<WebmHandler>();
  h->source(rt::Value(PLACEHOLDER));
  h->makePlayer();
  EXPECT_EQ(flags(*h), "100000");
  ASSERT_TRUE(h->webm() && WebmHandlerAccess::io(*h));
  EXPECT_FALSE(h->webm()->visible);
  EXPECT_FALSE(h->webm()->get_playing());
  // Holding a Ref keeps the old picture alive, so the new one can't be given the same address and
  // the pointer comparison below stays meaningful.
  const rt::Ref<platform::BitmapData> placeholder = h->webm()->bitmapData;

  h->source(rt::Value(video));
  h->updatePlayer();
  EXPECT_EQ(WebmHandlerAccess::io(*h)->path(), video);
  EXPECT_NE(h->webm()->bitmapData.get(), placeholder.get());
  EXPECT_EQ(h->webm()->bitmapData->get_width(), 64);

  h->source(rt::Value(files.missing()));
  // A missing file throws from updatePlayer, and a file that is not a WebM throws from makePlayer.
  // The handler whose update failed still has a player, which the display checks below go on
  // using.
  EXPECT_THROW(h->updatePlayer(), rt::Error);
  rt::Ref<WebmHandler> broken = rt::New<WebmHandler>();
  broken->source(rt::Value(files.text()));
  EXPECT_THROW(broken->makePlayer(), rt::Error);

  h->alpha();
  EXPECT_EQ(h->webm()->alpha, 0.2);
  h->unalpha();
  EXPECT_EQ(h->webm()->alpha, 1.0);
  h->show();
  EXPECT_TRUE(h->webm()->visible);
  h->hide();
  EXPECT_FALSE(h->webm()->visible);
}

TEST_F(VideoTest, PauseResumeAndToggleFollowThePlayersEvents) {
  rt::Ref<WebmHandler> h = made();
  h->restart();
  // restart alone sets both `restarted` and `played`, so no separate call to play is needed.
  EXPECT_EQ(flags(*h), "101100");
  EXPECT_TRUE(h->webm()->get_playing());
  frame(*h, 400);
  h->togglePause();  // playing: pauses
  EXPECT_TRUE(WebmHandlerAccess::paused(*h));
  EXPECT_FALSE(h->webm()->get_playing());
  // This second passes while paused and must not count: the clock stands at 1400 ms, yet after
  // resuming the player's time is still 400.
  frame(*h, 1000);
  h->togglePause();  // paused: resumes from where it was
  EXPECT_FALSE(WebmHandlerAccess::paused(*h));
  EXPECT_TRUE(h->webm()->get_playing());
  EXPECT_DOUBLE_EQ(h->webm()->get_time(), 400);
  h->pause();
  // clearPause resets only the flag. The player stays halted, unlike after resume, which also sets
  // it playing.
  h->clearPause();
  EXPECT_FALSE(WebmHandlerAccess::paused(*h));
  EXPECT_FALSE(h->webm()->get_playing());
  h->stop();  // a paused player does not stop
  EXPECT_FALSE(WebmHandlerAccess::stopped(*h));
}

TEST_F(VideoTest, AVideoShorterThanItsSongEndsOnce) {
  rt::Ref<WebmHandler> h = made();
  // A static of the player class, not a setting of this handler.
  platform::WebmPlayer::SKIP_STEP_LIMIT = 90;
  h->restart();
  frame(*h);
  EXPECT_EQ(colour(*h), 'r');
  frame(*h, 1500);
  EXPECT_EQ(colour(*h), 'b');
  // Ten more frames carry the clock from 1500 to 2500 ms, past the end of the video. Exactly one
  // traced line shows that the end is handled once although frame events keep coming.
  std::vector<std::string> lines = traced([&] {
    for (int i = 0; i < 10; ++i) frame(*h, 100);
  });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("IT ENDED!"), std::string::npos);
  EXPECT_TRUE(WebmHandlerAccess::ended(*h));
  EXPECT_TRUE(WebmHandlerAccess::stopped(*h));
  // The picture is disposed at the end, so no pixel is read from here on.
  EXPECT_TRUE(h->webm()->bitmapData->disposed());
  lines = traced([&] {
    h->stop();  // the song's end after the video's own: nothing
    frame(*h, 100);
  });
  EXPECT_TRUE(lines.empty());
}

TEST_F(VideoTest, ThePlayerIsMadeAndTheVideoGoesBehindTheCharacters) {
  std::vector<std::string> lines = traced([&] { state->backgroundVideo(video); });
  ASSERT_TRUE(handler());
  EXPECT_EQ(WebmHandlerAccess::vidPath(*handler()), video);
  EXPECT_EQ(WebmHandlerAccess::io(*handler())->path(), video);
  EXPECT_EQ(handler()->webm()->name, "WEBM SHIT");
  EXPECT_TRUE(handler()->webm()->visible);
  EXPECT_EQ(flags(*handler()), "101101");  // restarted and played, then paused: the song has not started
  EXPECT_FALSE(handler()->webm()->get_playing());
  EXPECT_EQ(platform::WebmPlayer::SKIP_STEP_LIMIT, 90);
  EXPECT_TRUE(GlobalVideo::isWebm);
  EXPECT_EQ(GlobalVideo::get().get(), handler().get());
  EXPECT_TRUE(StageIn::useVideo(*state));
  ASSERT_EQ(state->length, 5);
  // Behind the characters but in front of the scenery: members are drawn in order, so a lower
  // index lies further back.
  EXPECT_EQ(state->memberAt(1), StageIn::videoSprite(*state).get());
  EXPECT_EQ(state->memberAt(2), gf.get());
  EXPECT_EQ(state->memberAt(3), bf.get());
  EXPECT_EQ(state->memberAt(4), dad.get());
  EXPECT_EQ(StageIn::videoSprite(*state)->x, -470);
  EXPECT_EQ(StageIn::videoSprite(*state)->y, -30);
  EXPECT_EQ(StageIn::videoSprite(*state)->frameWidth, 64);
  // The scaled width is cut to a whole pixel before the scale is taken: 64 * 1.2 = 76.8 becomes
  // 76, and 76 / 64 = 1.1875, not 1.2.
  EXPECT_EQ(StageIn::videoSprite(*state)->scale->x, std::trunc(64 * 1.2) / 64);
  // The sprite shares the player's bitmap data instead of copying it, so a frame the player draws
  // shows up in the sprite.
  EXPECT_EQ(StageIn::videoSprite(*state)->graphic->bitmap.get(), handler()->webm()->bitmapData.get());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("poggers"), std::string::npos);
  // Its sprite hidden while the player has drawn no frame (its picture a black box).
  gametest::PlayIn::stage(*state).showVideoOnceDrawn();
  EXPECT_FALSE(StageIn::videoSprite(*state)->visible);

  // Resumed (at song start), it plays from its beginning, and shows.
  app->manualClock()->advance(5000);
  rt::callMethod(rt::Value(GlobalVideo::get()), "resume", {});
  frame(*handler());
  EXPECT_EQ(handler()->webm()->get_time(), 0);
  EXPECT_EQ(colour(*handler()), 'r');
  gametest::PlayIn::stage(*state).showVideoOnceDrawn();
  EXPECT_TRUE(StageIn::videoSprite(*state)->visible);
}

TEST_F(VideoTest, AfterTheSongStartsTheVideoPlaysAtOnce) {
  // Must be set before the call, because backgroundVideo pauses the new video only while the song
  // has not started.
  ClockIn::songStarted(*state) = true;
  state->backgroundVideo(video);
  EXPECT_FALSE(WebmHandlerAccess::paused(*handler()));
  EXPECT_TRUE(handler()->webm()->get_playing());
}

TEST_F(VideoTest, AFileThatCannotBeOpenedReachesTheCaller) {
  // Both errors must pass through backgroundVideo uncaught, whether the file is missing or is of
  // another kind.
  EXPECT_THROW(state->backgroundVideo(files.missing()), rt::Error);
  EXPECT_THROW(state->backgroundVideo(files.ogg()), rt::Error);
}

TEST_F(VideoTest, LosingFocusPausesOnceAndNothingAfterDestroy) {
  state->backgroundVideo(video);
  focus(platform::Event::DEACTIVATE);
  EXPECT_TRUE(ClockIn::paused(*state));
  EXPECT_FALSE(state->persistentUpdate);
  EXPECT_TRUE(state->persistentDraw);
  // Set back by hand as a marker: pausing turns it off, so finding it still on shows that the
  // second event did nothing.
  state->persistentUpdate = true;
  focus(platform::Event::DEACTIVATE);  // already paused: nothing
  EXPECT_TRUE(state->persistentUpdate);

  // Cleared so that a focus listener surviving destroy would be noticed by setting it again.
  // Destroying twice also checks that the second call is harmless.
  ClockIn::paused(*state) = false;
  state->destroy();
  state->destroy();
  focus(platform::Event::DEACTIVATE);
  EXPECT_FALSE(ClockIn::paused(*state));
}

// The shipped song started as the game does: the video waits for it.
class VideoSongTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    if (!gxtest::WebmFiles::haveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed: no WebM fixtures";
    // Installed before the base setup, so whatever sound that setup or the song starts goes to the
    // fake backend.
    platform::SoundMixer::setBackend(std::make_unique<platform::FakeAudioBackend>());
    PlayTest::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the play state goes first, while the mixer still has its backend.
    PlayTest::TearDown();
    platform::SoundMixer::reset();
  }
  gxtest::WebmFiles files;
};

TEST_F(VideoSongTest, SongStartResumesAVideoStartedBeforeIt) {
  // The song must be in place before the state is created, since the state is built from it.
  game::songSetup().setSong(game::Song::loadFromJson("bopeebo", "bopeebo"));
  rt::Ref<PlayState> s = created();
  const std::string video = files.redBlue();
  ASSERT_FALSE(video.empty());
  s->backgroundVideo(video);
  rt::Ref<WebmHandler> h(dynamic_cast<WebmHandler*>(game::PlayStage::webmHandler.get()));
  ASSERT_TRUE(h);
  // Checked first, so that the cleared flag after startSong can only come from that call.
  EXPECT_TRUE(WebmHandlerAccess::paused(*h));
  s->startSong();
  EXPECT_FALSE(WebmHandlerAccess::paused(*h));
  EXPECT_TRUE(h->webm()->get_playing());
  // The video begins together with the song, from its first moment, with nothing lost to the wait.
  EXPECT_EQ(h->webm()->get_time(), 0);
}

}  // namespace
