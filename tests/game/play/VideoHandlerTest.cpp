// The stream-video handler: nothing in the game makes one and this platform
// plays no stream, so what it keeps is the surface callers reach by name and
// the flags' rules: the path, the status codes, `ignoreShit`, the pause
// switch, and the video object it sizes and shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "game/play/Boot.h"
#include "game/play/GlobalVideo.h"
#include "game/play/VideoHandler.h"
#include "platform/display/Bitmap.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

using game::VideoHandler;

// The tests drive a handler both directly and by name through the runtime's reflection, so a
// renamed or unregistered member fails here even if the C++ calls still compile. SetUp boots the
// play classes and then collects trace output in `lines`, where tests find the path and status
// messages. State is compared as one string of five flags, which shows that the expected flag
// changed and the other four did not. Display checks hold the handler's own Bitmap and watch its
// size, alpha and visibility.
class VideoHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::bootPlay();
    // The sink captures this fixture, so TearDown must remove it: a trace made after the fixture
    // is gone would write into a destroyed vector.
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override { rt::setTraceSink(nullptr); }
  // A flag or field read by name, as a caller through GlobalVideo does.
  static rt::Value read(const rt::Ref<VideoHandler>& h, const char* name) {
    return rt::getProperty(rt::Value(h), name);
  }
  static std::string flags(const rt::Ref<VideoHandler>& h) {
    std::string s;
    // The order of these names fixes the digit positions the expected strings rely on: "01000"
    // means only `restarted` is set.
    for (const char* f : {"stopped", "restarted", "played", "ended", "paused"}) s += read(h, f).asBool() ? '1' : '0';
    return s;  // stopped, restarted, played, ended, paused
  }
  static rt::Ref<platform::Bitmap> video(const rt::Ref<VideoHandler>& h) {
    // A null object casts to nullptr, which gives the empty Ref expected before init1 has made the
    // video.
    return rt::Ref<platform::Bitmap>(dynamic_cast<platform::Bitmap*>(read(h, "video").asObject()));
  }
  static void call(const rt::Ref<VideoHandler>& h, const char* method, std::vector<rt::Value> args = {}) {
    rt::callMethod(rt::Value(h), method, args);
  }
  std::vector<std::string> lines;
};

TEST_F(VideoHandlerTest, ItsMembersByNameInOrder) {
  // Vector equality checks the order as well as the names, so moving a member fails just as
  // removing one does.
  EXPECT_EQ(VideoHandler::staticClass().memberNames(),
            (std::vector<std::string>{
                "netStream", "video", "isReady", "addOverlay", "vidPath",
                "ignoreShit", "stopped", "restarted", "played", "ended", "paused", "source", "init1", "init2",
                "client_onMetaData", "netStream_onAsyncError", "netConnection_onNetStatus", "play", "restart",
                "update", "stop", "onStop", "onRestart", "onPlay", "onEnd", "pause", "resume", "togglePause",
                "clearPause", "alpha", "unalpha", "hide", "show"}));
  // Made from its registered name, not the C++ type, so the name lookup is tested too.
  const rt::Value made = rt::createInstance(rt::resolveClass("game.video.VideoHandler"), {});
  ASSERT_TRUE(made.isObject());
  EXPECT_TRUE(rt::getProperty(made, "netStream").isNull());
  EXPECT_TRUE(rt::getProperty(made, "video").isNull());
}

TEST_F(VideoHandlerTest, SourceKeepsThePathAndPlayAndRestartWriteIt) {
  rt::Ref<VideoHandler> h = rt::New<VideoHandler>();
  h->source(rt::Value("assets/videos/a.mp4"));
  // Neither an empty nor a null path may replace the one already kept.
  h->source(rt::Value(""));
  h->source(rt::Value());
  EXPECT_EQ(read(h, "vidPath").asString(), "assets/videos/a.mp4");

  h->play();
  EXPECT_EQ(flags(h), "00000");  // the stream's own play does nothing here
  h->restart();
  EXPECT_EQ(flags(h), "01000");
  // One line each from play and restart, in call order. The ASSERT guards the indexing below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("assets/videos/a.mp4"), std::string::npos);
  EXPECT_NE(lines[1].find("assets/videos/a.mp4"), std::string::npos);

  // Each of these callbacks adds one line to the two already collected, hence four.
  h->netStream_onAsyncError();
  h->netConnection_onNetStatus("NetConnection.Connect.Success");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[2].find("Error loading video"), std::string::npos);
  EXPECT_NE(lines[3].find("NetConnection.Connect.Success"), std::string::npos);
}

TEST_F(VideoHandlerTest, TheFlagsFollowTheStatusCodesAndIgnoreShit) {
  struct Row {
    const char* what;
    bool ignore;
    const char* method;
    const char* code;
    const char* flags;  // stopped, restarted, played, ended, paused
  };
  // A null code means the method is called without arguments; the two "other code" rows show that
  // a code meant for another event sets nothing.
  const Row rows[] = {
      {"stop", false, "stop", nullptr, "10000"},
      {"stop, ignored", true, "stop", nullptr, "00000"},
      {"onStop", false, "onStop", nullptr, "10000"},
      {"onStop, ignored", true, "onStop", nullptr, "00000"},
      {"onRestart", false, "onRestart", nullptr, "01000"},
      {"onPlay, start", false, "onPlay", "NetStream.Play.Start", "00100"},
      {"onPlay, other code", false, "onPlay", "NetStream.Play.Stop", "00000"},
      {"onEnd, complete", false, "onEnd", "NetStream.Play.Complete", "00010"},
      {"onEnd, other code", false, "onEnd", "NetStream.Play.Start", "00000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new handler for each row, so a flag set by one row can't leak into the next.
    rt::Ref<VideoHandler> h = rt::New<VideoHandler>();
    rt::setProperty(rt::Value(h), "ignoreShit", rt::Value(r.ignore));
    std::vector<rt::Value> args;
    if (r.code) args.emplace_back(r.code);
    call(h, r.method, args);
    EXPECT_EQ(flags(h), r.flags);
  }
}

TEST_F(VideoHandlerTest, ThePauseSwitchChangesOnlyPaused) {
  rt::Ref<VideoHandler> h = rt::New<VideoHandler>();
  h->pause();
  EXPECT_EQ(flags(h), "00001");
  h->togglePause();
  EXPECT_EQ(flags(h), "00000");
  h->togglePause();
  EXPECT_EQ(flags(h), "00001");
  h->clearPause();
  EXPECT_EQ(flags(h), "00000");
  // Paused again first, since resuming a handler that isn't paused would prove nothing.
  h->pause();
  h->resume();
  EXPECT_EQ(flags(h), "00000");
}

TEST_F(VideoHandlerTest, TheVideoObjectIsHiddenUntilShownAndTakesTheGamesSize) {
  rt::Ref<VideoHandler> h = rt::New<VideoHandler>();
  // Without a video object every display operation does nothing.
  h->show();
  h->alpha();
  h->update(0.016);
  h->client_onMetaData();
  EXPECT_FALSE(video(h));

  h->init1();
  // The same object is kept for the rest of the test, so later calls on the handler show up here
  // without reading the property again.
  rt::Ref<platform::Bitmap> v = video(h);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->visible);
  EXPECT_FALSE(read(h, "isReady").asBool());
  EXPECT_EQ(v->get_width(), 320);
  EXPECT_EQ(v->get_height(), 240);
  h->show();
  EXPECT_TRUE(v->visible);
  h->alpha();
  EXPECT_DOUBLE_EQ(v->alpha, game::GlobalVideo::daAlpha1);
  h->unalpha();
  EXPECT_DOUBLE_EQ(v->alpha, game::GlobalVideo::daAlpha2);
  h->hide();
  EXPECT_FALSE(v->visible);

  // These sizes are statics shared with other tests, so they are saved and put back. Restoring
  // them before the checks does no harm: the video took its size during the call.
  const int32_t w = gx::GxG::width, ht = gx::GxG::height;
  gx::GxG::width = 640;
  gx::GxG::height = 360;
  h->client_onMetaData();
  gx::GxG::width = w;
  gx::GxG::height = ht;
  EXPECT_EQ(v->get_width(), 640);
  EXPECT_EQ(v->get_height(), 360);

  h->update(0.016);  // the design picture's letterbox without a stage
  // Expected sizes come from calc itself, 2 being the width and 3 the height, so this checks that
  // update uses the letterbox, not the letterbox's own numbers.
  EXPECT_EQ(v->get_width(), game::GlobalVideo::calc(2).asNumber());
  EXPECT_EQ(v->get_height(), game::GlobalVideo::calc(3).asNumber());
}

}  // namespace
