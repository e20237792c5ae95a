// The tween functions, the catalogue's size and the window functions.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/render/GxCamera.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/LuaHelper.h"
#include "game/play/GlobalVideo.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "tests/game/modchart/ModchartFixture.h"
#include "tests/game/play/PlayAccess.h"

namespace gametest {

// A video handler that records the calls the script's video functions make
// on it, and answers "paused" as a real one would.
class ScriptVideo : public rt::Object {
  GX_CLASS(ScriptVideo, rt::Object)
 public:
  bool paused = false;
  std::vector<std::string> calls;
  void construct() {}
  void pause() {
    calls.push_back("pause");
    // The flag changes with the call, so the script's next video function meets the new state.
    paused = true;
  }
  void resume() {
    calls.push_back("resume");
    paused = false;
  }
  void restart() { calls.push_back("restart"); }
};

GX_DEFINE_CLASS(ScriptVideo, "gametest.ScriptVideo") {
  c.field("paused", &ScriptVideo::paused)
      .method("pause", &ScriptVideo::pause)
      .method("resume", &ScriptVideo::resume)
      .method("restart", &ScriptVideo::restart);
}

}  // namespace gametest

namespace {

using game::ModchartState;
using game::PlayState;
using gametest::ScoreIn;
using gametest::StageIn;

class TweenTest : public gametest::ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    // The callback notes the type along with the value, so '[string:4]' proves that an id arrives
    // as text and not as a number.
    start("calls = ''\nfunction done(who) calls = calls .. '[' .. type(who) .. ':' .. who .. ']' end");
  }
  // The game steps 1/120 s per frame of the fixture's clock.
  void advance(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 60 frames, 0.52 s gives 62 and 0.01 s
    // gives 1.
    for (int i = 0; i < int(seconds * 120 + 0.5); ++i) frame(1000.0 / 60);
  }
};

struct TweenRow {
  const char* name;
  const char* args;      // the Lua arguments before seconds and callback
  const char* target;    // "camera", "hud" or an actor id
  const char* property;  // the property checked
  double end;
  const char* ease;
};

// Each curve worked out at t = 0.5: cubeIn is 0.5 cubed, 0.125, and cubeOut its mirror, 0.875.
// circIn is about 0.134 and circOut about 0.866. A name not listed falls through to circOut.
double easeAtHalf(const std::string& ease) {
  if (ease == "linear") return 0.5;
  if (ease == "cubeOut") return 1 - 0.125;
  if (ease == "cubeIn") return 0.125;
  if (ease == "circIn") return 1 - std::sqrt(0.75);
  return std::sqrt(0.75);  // circOut
}

TEST_F(TweenTest, EveryTweenFunctionMovesItsTargetWithItsEase) {
  std::vector<TweenRow> rows;
  // The rows keep bare pointers into these strings. A deque leaves its elements in place when it
  // grows at the end, whereas a vector would move them and leave the pointers dangling.
  std::deque<std::string> names;
  // Ten functions in three variants make 30 rows, and the two fades below bring them to 32.
  for (const auto& [suffix, ease] : {std::pair<const char*, const char*>{"", "linear"}, {"Out", "cubeOut"},
                                    {"In", "cubeIn"}}) {
    const std::string s = suffix;
    auto add = [&](std::string name, const char* args, const char* target, const char* property, double end) {
      rows.push_back({names.emplace_back(name + s).c_str(), args, target, property, end, ease});
    };
    // Positions lose their fraction toward zero, 100.9 to 100 and -20.5 to -20, while the camera's
    // angle keeps its half.
    add("tweenCameraPos", "100.9, -20.5", "camera", "x", 100);
    add("tweenCameraAngle", "45.5", "camera", "angle", 45.5);
    add("tweenCameraZoom", "2", "camera", "zoom", 2);
    add("tweenHudPos", "100.9, -20.5", "hud", "y", -20);
    add("tweenHudAngle", "45.5", "hud", "angle", 45.5);
    add("tweenHudZoom", "2", "hud", "zoom", 2);
    add("tweenPos", "'dad', 300.5, 10", "dad", "x", 300);
    add("tweenPosXAngle", "'dad', 300.5, 10.5", "dad", "angle", 10.5);
    add("tweenPosYAngle", "'dad', 300.5, 10.5", "dad", "y", 300);
    // Unlike the angles above, this one is cut to a whole number, 45.7 to 45.
    add("tweenAngle", "'dad', 45.7", "dad", "angle", 45);
  }
  // Both fades go from alpha 1 to 0 here, so only the ease tells them apart: halfway, circIn
  // leaves about 0.866 and circOut about 0.134.
  rows.push_back({"tweenFadeIn", "'dad', 0", "dad", "alpha", 0, "circIn"});
  rows.push_back({"tweenFadeOut", "'dad', 0", "dad", "alpha", 0, "circOut"});
  ASSERT_EQ(rows.size(), 32u);
  for (const TweenRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string target = row.target;
    const rt::Value object = target == "camera" ? rt::Value(gx::GxG::camera)
                             : target == "hud"  ? rt::Value(StageIn::camHUD(*state))
                                                : rt::Value(game::PlayStage::dad);
    // Every tween starts from a known place.
    gx::GxG::camera->x = gx::GxG::camera->y = StageIn::camHUD(*state)->x = StageIn::camHUD(*state)->y = 0;
    gx::GxG::camera->angle = StageIn::camHUD(*state)->angle = 0;
    gx::GxG::camera->set_zoom(1);
    StageIn::camHUD(*state)->set_zoom(1);
    dad->x = dad->y = dad->angle = 0;
    dad->set_alpha(1);
    // Zoom and alpha start at 1 and the rest at 0, so the start is read back rather than assumed.
    const double from = rt::getProperty(object, row.property).asNumber();
    ASSERT_EQ(run(std::string("calls = ''; ") + row.name + "(" + row.args + ", 1, 'done')"), 0);
    // 60 of the tween's 120 frames. For tweenCameraPosOut that is 0 + 100 * 0.875 = 87.5.
    advance(0.5);
    const double half = rt::getProperty(object, row.property).asNumber();
    EXPECT_NEAR(half, from + (row.end - from) * easeAtHalf(row.ease), 1e-6);
    // 62 more frames make 122, two past the end, so the tween has finished and its callback has
    // run.
    advance(0.52);
    EXPECT_NEAR(rt::getProperty(object, row.property).asNumber(), row.end, 1e-9);
    // A HUD tween reports "camera" as well; only actors report their own id.
    const std::string who = target == "camera" || target == "hud" ? "camera" : target;
    EXPECT_EQ(global("calls"), rt::Value("[string:" + who + "]"));
  }
}

TEST_F(TweenTest, CallbacksGetTheIdAsTextAndNoDurationIsZeroSeconds) {
  gx::GxSprite* arrow = game::NoteLanes::strumLineNotes->memberAt(4);
  // The zoom tween has an empty callback name and must add nothing, so a single entry is expected
  // in calls.
  ASSERT_EQ(run("tweenPos(4, 10, 20, 0.5, 'done'); tweenCameraZoom(1.2, 0.5, '')"), 0);
  advance(0.6);
  EXPECT_EQ(arrow->x, 10);
  EXPECT_EQ(global("calls"), rt::Value("[string:4]"));
  // No duration: a tween of 0 s, which the engine keeps inactive.
  ASSERT_EQ(run("calls = ''; tweenAngle('dad', 90, nil, 'done')"), 0);
  advance(0.02);
  EXPECT_EQ(dad->angle, 0);
  EXPECT_EQ(global("calls"), rt::Value(""));
}

TEST_F(TweenTest, ABadTargetIsALuaErrorAndStartsNoTween) {
  for (const char* call : {"tweenPos('nobody', 1, 2, 1, 'done')", "tweenFadeIn('notes', 0, 1, 'done')",
                           "tweenAngle('health', 1, 1, 'done')"}) {
    SCOPED_TRACE(call);
    ASSERT_EQ(run(std::string("ok = pcall(function() ") + call + " end)"), 0);
    EXPECT_EQ(global("ok"), rt::Value(false));
  }
  // Longer than the 1 s each call asked for, so a tween started by mistake would have reached its
  // callback by now.
  advance(1.1);
  EXPECT_EQ(global("calls"), rt::Value(""));
  EXPECT_TRUE(ModchartState::lua);
}

TEST_F(TweenTest, NoCallbackReachesTheNextScript) {
  ASSERT_EQ(run("tweenCameraZoom(2, 0.5, 'done')"), 0);
  gx::GxG::switchState(rt::New<gx::GxState>());
  // One frame, which lets the requested switch take place before the next script starts.
  advance(0.01);
  // The new script defines the same callback name, so a leftover tween from the old one would show
  // up as 'reached'.
  start("calls = ''\nfunction done(who) calls = 'reached' end");
  advance(0.6);
  EXPECT_EQ(global("calls"), rt::Value(""));
  // Nor one of a dropped script, even while its tween still runs.
  ASSERT_EQ(run("tweenCameraZoom(1, 0.5, 'done')"), 0);
  host->die();
  advance(0.6);
  EXPECT_TRUE(global("calls").isNull());
}

TEST_F(TweenTest, TheCatalogue) {
  const auto& rows = game::hostCatalogue();
  EXPECT_EQ(rows.size(), 104u);
  std::set<std::string> names;
  for (const game::HostRow& r : rows) names.insert(r.name);
  // One less than the rows, because one name appears twice.
  EXPECT_EQ(names.size(), 103u);
  int32_t functions = 0;
  ASSERT_EQ(ModchartState::lua->protectedRun([&](platform::LuaState& s) {
    for (const std::string& n : names) {
      // A raw read goes past any metatable on the globals. Each turn pops what it pushed, so the
      // stack stays level.
      s.rawGetGlobal(n);
      if (s.type(-1) == platform::LuaState::Type::Function) ++functions;
      s.pop();
    }
  }), 0);
  EXPECT_EQ(functions, 103);
  // The later "setRenderedNoteScale" stays: three whole numbers.
  EXPECT_EQ(std::string(rows[40].name), "setRenderedNoteScale");
  EXPECT_EQ(std::string(rows[40].kinds), "WWW");
}

TEST_F(TweenTest, WindowFunctions) {
  ASSERT_EQ(run("resizeWindow(800, 600); w = getWindowWidth(); h = getWindowHeight()"), 0);
  EXPECT_EQ(global("w"), rt::Value(800));
  EXPECT_EQ(global("h"), rt::Value(600));
  // The global keeps its value from the start; only the getter functions follow the resize.
  EXPECT_EQ(global("windowWidth"), rt::Value(1280));
  // Sizes below 1 are raised to 1, both the zero and the negative one.
  ASSERT_EQ(run("resizeWindow(0, -5); w = getWindowWidth(); h = getWindowHeight()"), 0);
  EXPECT_EQ(global("w"), rt::Value(1));
  EXPECT_EQ(global("h"), rt::Value(1));
  ASSERT_EQ(run("setWindowPos(12.9, 34); x = getWindowX(); y = getWindowY(); vx = getVideoSpriteX()"), 0);
  EXPECT_EQ(global("x"), rt::Value(12));
  EXPECT_EQ(global("y"), rt::Value(34));
  EXPECT_EQ(global("vx"), rt::Value(0));
  // No video was started here, and the calls must still end without an error.
  EXPECT_EQ(run("pauseVideo(); resumeVideo(); restartVideo(); setVideoSpritePos(1, 2); setVideoSpriteScale(2)"), 0);
  // Cut toward zero, -3.7 becomes -3; rounding down would give -4.
  ASSERT_EQ(run("setHudPosition(10.9, -3.7); hx = getHudX(); setCamZoom(0); setHealth(0.5)"), 0);
  EXPECT_EQ(global("hx"), rt::Value(10));
  EXPECT_EQ(StageIn::camHUD(*state)->y, -3);
  EXPECT_EQ(ScoreIn::health(*state), 0.5);
}

// Pausing twice pauses once, resuming acts only on a paused video, and
// restarting always restarts.
TEST_F(TweenTest, VideoFunctionsFollowTheHandlersPause) {
  auto video = rt::New<gametest::ScriptVideo>();
  game::GlobalVideo::setWebm(video);
  // The first resume finds nothing paused, and the second pause and the last resume find their
  // work already done, so six calls leave three entries.
  ASSERT_EQ(run("resumeVideo(); pauseVideo(); pauseVideo(); resumeVideo(); resumeVideo(); restartVideo()"), 0);
  EXPECT_EQ(video->calls, (std::vector<std::string>{"pause", "resume", "restart"}));
  // The handler is held in a static, which would otherwise carry this object into later tests.
  game::GlobalVideo::resetStatics();
}

}  // namespace
