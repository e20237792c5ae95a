/*
 * Runs the plugin, signal, input and replay front ends without a game object, so the tests make
 * the loop's calls themselves: update, draw, focus and state switch. SetUp boots the input module
 * and puts a new PluginFrontEnd into GxG, whose construction registers the timer manager as its
 * first plugin. The front ends are reached through GxG's statics and the tween manager hook is
 * static as well, so what one test leaves there could reach the next.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "InputFakes.h"
#include "engine/core/CodeValuePair.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/input/Boot.h"
#include "engine/input/GxMouse.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/Boot.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "runtime/Reflect.h"

using gx::GxBasic;
using gx::GxG;
using gx::PluginFrontEnd;
using gxtest::FakeKeys;
using gxtest::FakeMouse;
using gxtest::Member;
using gxtest::member;
using rt::Ref;
using rt::Value;

namespace {

// A plugin class whose simple name is the timer manager's.
class TimerManagerLookalike : public GxBasic {
  GX_CLASS(TimerManagerLookalike, GxBasic)
 public:
};

class FrontEnds : public gxtest::CoreTest {
 protected:
  void SetUp() override {
    gxtest::CoreTest::SetUp();
    gx::bootInput();
    GxG::plugins = rt::New<PluginFrontEnd>();
  }
  void TearDown() override {
    // A hook left set would give the next test's PluginFrontEnd a second plugin, where
    // TheTimerManagerIsTheFirstPlugin expects exactly one.
    PluginFrontEnd::createTweenManager = nullptr;
    gxtest::CoreTest::TearDown();
  }
  static std::vector<std::string> names(const PluginFrontEnd& p) {
    std::vector<std::string> out;
    for (const auto& x : p.list) out.push_back(x->classInfo().name());
    return out;
  }
};

}  // namespace

// Only the package differs from gx.util.GxTimerManager. The name after the last dot is the same,
// and that part is what add compares.
GX_DEFINE_CLASS(TimerManagerLookalike, "fx.GxTimerManager") {}

TEST_F(FrontEnds, TheTimerManagerIsTheFirstPlugin) {
  PluginFrontEnd& p = *GxG::plugins;
  ASSERT_EQ(p.list.size(), 1u);
  EXPECT_EQ(Ref<GxBasic>(gx::GxTimer::globalManager), p.list[0]);
  EXPECT_FALSE(p.list[0]->visible);
  // A second timer manager, or another class of the same simple name, is
  // returned and not added.
  auto second = rt::New<gx::GxTimerManager>();
  // add returns its argument in both cases, so the list, not the result, shows the refusal.
  EXPECT_EQ(p.add(second), second);
  auto lookalike = rt::New<TimerManagerLookalike>();
  EXPECT_EQ(p.add(lookalike), lookalike);
  EXPECT_EQ(names(p), (std::vector<std::string>{"gx.util.GxTimerManager"}));
  Value byName = rt::callMethod(Value(GxG::plugins), "add_gx_util_GxTimerManager",
                                std::vector<Value>{Value(second)});
  EXPECT_EQ(byName, Value(second));
  EXPECT_EQ(p.list.size(), 1u);
  second->destroy();

  // get by class, remove, removeType.
  auto extra = member("extra");
  p.add(extra);
  // Lookup goes by class; a value that is no class, such as 5 below, finds nothing and gives null.
  EXPECT_EQ(p.get(rt::classValueOf<gx::GxTimerManager>()), p.list[0]);
  EXPECT_EQ(p.get(rt::classValueOf<Member>()), Ref<GxBasic>(extra));
  EXPECT_EQ(p.get(Value(5)), nullptr);
  EXPECT_FALSE(p.removeType(rt::classValueOf<gx::GxState>()));
  EXPECT_EQ(p.list.size(), 2u);
  EXPECT_TRUE(p.removeType(rt::classValueOf<Member>()));
  // remove returns its argument even here, after removeType has matched the same plugin.
  EXPECT_EQ(p.remove(extra), Ref<GxBasic>(extra));
  EXPECT_EQ(p.list.size(), 1u);
}

TEST_F(FrontEnds, TheTweenManagerHookAddsTheSecondPlugin) {
  // The hook must be set before the construction that calls it; the plugin it returns lands behind
  // the timer manager.
  PluginFrontEnd::createTweenManager = [] { return Ref<GxBasic>(member("tweens")); };
  auto p = rt::New<PluginFrontEnd>();
  ASSERT_EQ(p->list.size(), 2u);
  EXPECT_EQ(p->list[0]->classInfo().simpleName(), "GxTimerManager");
  EXPECT_EQ(static_cast<Member*>(p->list[1].get())->name, "tweens");
  p->list[0]->destroy();
}

// exists gates both calls, active only update and visible only draw. The log entries are cut to
// their first letter, so a plugin that got both calls reads u,d.
TEST_F(FrontEnds, PluginFlagsDecideUpdateAndDraw) {
  struct Row {
    bool exists, active, visible;
    const char* seen;
  } rows[] = {
      {true, true, true, "u,d"},
      {true, false, true, "d"},
      {true, true, false, "u"},
      {false, true, true, ""},
  };
  for (const Row& r : rows) {
    std::vector<std::string> log;
    auto m = member("p", &log);
    m->exists = r.exists;
    m->active = r.active;
    m->visible = r.visible;
    GxG::plugins->add(m);
    GxG::plugins->update(0.1);
    GxG::plugins->draw();
    std::string seen;
    for (const auto& s : log) seen += (seen.empty() ? "" : ",") + s.substr(0, 1);
    EXPECT_EQ(seen, r.seen);
    // Without this the next row's member, having the same simple class name, would be refused and
    // its flags never tried.
    GxG::plugins->remove(m);
  }
  // A plugin appended during update is updated in the same pass (of another
  // class: two plugins never share a simple class name).
  std::vector<std::string> log;
  auto adder = member("adder", &log);
  auto late = rt::New<gxtest::OtherMember>("late", &log);
  Member* lateRaw = late.get();
  // The bare pointer does not own late; the local reference keeps it alive until the plugin list
  // takes it.
  adder->onUpdate = [lateRaw](Member&) { GxG::plugins->add(Ref<Member>(lateRaw)); };
  GxG::plugins->add(adder);
  GxG::plugins->update(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"u:adder", "u:late"}));
  adder->log = late->log = nullptr;  // the log ends with the test; the plugins outlive it
}

TEST_F(FrontEnds, SignalNames) {
  gx::SignalFrontEnd& s = *GxG::signals;
  // stateSwitched and gameStarted are second names for the same signal objects, yet the field list
  // below still counts them as entries of their own.
  EXPECT_EQ(s.get_stateSwitched(), s.preStateSwitch);
  EXPECT_EQ(s.get_gameStarted(), s.postGameStart);
  EXPECT_EQ(rt::getProperty(Value(GxG::signals), "stateSwitched"), Value(s.preStateSwitch));
  EXPECT_EQ(rt::getProperty(Value(GxG::signals), "gameStarted"), Value(s.postGameStart));
  EXPECT_EQ(rt::fields(Value(GxG::signals)),
            (std::vector<std::string>{"preStateSwitch", "postStateSwitch", "stateSwitched", "preStateCreate",
                                      "gameResized", "preGameReset", "postGameReset", "preGameStart",
                                      "postGameStart", "gameStarted", "preUpdate", "postUpdate", "preDraw",
                                      "postDraw", "focusGained", "focusLost"}));
}

TEST_F(FrontEnds, InputManagers) {
  gx::InputFrontEnd& in = *GxG::inputs;
  auto keys = rt::New<FakeKeys>();
  auto mouse = rt::New<FakeMouse>();
  EXPECT_EQ(in.add(keys), keys);
  EXPECT_EQ(in.add(mouse), mouse);
  // A same-named manager, of the same class or another, is refused and returned.
  auto keys2 = rt::New<FakeKeys>();
  auto twin = rt::New<gxtest::FakeKeysTwin>();
  EXPECT_EQ(in.add(keys2), keys2);
  EXPECT_EQ(in.add(twin), twin);
  Value byName = rt::callMethod(Value(GxG::inputs), "add_gx_input_keyboard_GxKeyboard", std::vector<Value>{Value(keys2)});
  EXPECT_EQ(byName, Value(keys2));
  ASSERT_EQ(in.list.size(), 2u);
  // replace with an unknown manager gives null and changes nothing.
  EXPECT_EQ(in.replace(keys2, twin), nullptr);
  EXPECT_EQ(in.list[0]->self(), keys.get());

  in.update();
  in.onFocusLost();
  in.onFocus();
  in.onStateSwitch();
  EXPECT_EQ(keys->counts.updates, 1);
  EXPECT_EQ(mouse->counts.focusLost, 1);
  EXPECT_EQ(mouse->counts.focus, 1);
  EXPECT_EQ(keys->counts.resets, 1);

  // With resetOnStateSwitch off, neither a switch nor a sub-state opening resets.
  in.resetOnStateSwitch = false;
  // The pressed key is the witness: its state stays 2 as long as no reset comes and reads 0 after
  // one.
  keys->press(0);
  in.update();
  in.onStateSwitch();
  auto state = rt::New<gx::GxState>();
  state->openSubState(rt::New<gx::GxSubState>());
  state->tryUpdate(0.1);
  // Still the one reset from the first onStateSwitch.
  EXPECT_EQ(keys->counts.resets, 1);
  EXPECT_EQ(keys->current[0], 2);
  // With it on, the opening over a parent that does not keep updating resets.
  in.resetOnStateSwitch = true;
  state->openSubState(rt::New<gx::GxSubState>());
  state->tryUpdate(0.1);
  EXPECT_EQ(keys->counts.resets, 2);
  EXPECT_EQ(keys->current[0], 0);
  state->destroy();

  in.destroy();
  EXPECT_EQ(keys->counts.destroys, 1);
  EXPECT_EQ(mouse->counts.destroys, 1);
  // destroy ends the managers but leaves them listed, so replace can still find mouse. It also
  // takes keys2 although keys, of the same class, is in the list: the refusal of equal names
  // belongs to add.
  EXPECT_EQ(in.list.size(), 2u);
  EXPECT_EQ(in.replace(mouse, keys2), Ref<gx::IGxInputManager>(keys2));
}

TEST_F(FrontEnds, ReplayPauseAndSteps) {
  platform::bootGeom();
  platform::bootApp();
  platform::bootDisplay();
  auto app = platform::Application::createHeadless();
  app->createWindow(platform::WindowAttributes{});
  platform::Lib::start(app);
  auto& backend = dynamic_cast<platform::HeadlessBackend&>(app->backend());

  // pause and resume depend on useSystemCursor of GxG::mouse, so both objects have to be in place
  // first.
  GxG::vcr = rt::New<gx::VCRFrontEnd>();
  GxG::mouse = rt::New<gx::GxMouse>();
  gx::VCRFrontEnd& vcr = *GxG::vcr;
  // Before each call the cursor is set to the opposite of what an acting call would give, so a
  // change proves that the call acted and no change that it did nothing.
  backend.setCursorVisible(false);
  vcr.pause();
  EXPECT_TRUE(backend.cursorVisible());  // shown
  backend.setCursorVisible(false);
  vcr.pause();  // already paused: not shown again
  EXPECT_FALSE(backend.cursorVisible());
  EXPECT_TRUE(vcr.paused);
  backend.setCursorVisible(true);
  vcr.resume();
  EXPECT_FALSE(backend.cursorVisible());  // hidden
  EXPECT_FALSE(vcr.paused);
  backend.setCursorVisible(true);
  vcr.resume();  // not paused: left alone
  EXPECT_TRUE(backend.cursorVisible());

  // With the system cursor the front end leaves the cursor alone.
  GxG::mouse->useSystemCursor = true;
  backend.setCursorVisible(false);
  vcr.pause();
  EXPECT_FALSE(backend.cursorVisible());

  // While paused, a step request lets exactly one frame through.
  EXPECT_FALSE(vcr.allowsFrame(false));
  // allowsFrame clears the request as it grants the frame, so asking has a side effect: the
  // answers run false, true, false.
  vcr.stepRequested = true;
  EXPECT_TRUE(vcr.allowsFrame(false));
  EXPECT_FALSE(vcr.stepRequested);
  EXPECT_FALSE(vcr.allowsFrame(false));
  // A pending switch runs a frame.
  EXPECT_TRUE(vcr.allowsFrame(true));
  vcr.resume();
  EXPECT_TRUE(vcr.allowsFrame(false));
  // Undoes Lib::start, which this test called itself.
  platform::Lib::reset();
}

TEST_F(FrontEnds, ReplayRecordsByName) {
  // value is left out of the arguments and reads 0; wheel of the mouse record does the same.
  Value pair = rt::createInstance(rt::resolveClass("gx.system.replay.CodeValuePair"), std::vector<Value>{Value(7)});
  EXPECT_EQ(rt::field(pair, "code"), Value(7));
  EXPECT_EQ(rt::field(pair, "value"), Value(0));
  Value mouse = rt::createInstance(rt::resolveClass("gx.system.replay.MouseRecord"), std::vector<Value>{Value(1), Value(2)});
  EXPECT_EQ(rt::fields(mouse), (std::vector<std::string>{"x", "y", "button", "wheel"}));
  EXPECT_EQ(rt::field(mouse, "y"), Value(2));
  EXPECT_EQ(rt::field(mouse, "wheel"), Value(0));
  EXPECT_EQ(rt::fields(Value(rt::New<gx::VCRFrontEnd>())), (std::vector<std::string>{"paused", "stepRequested"}));
  EXPECT_EQ(rt::fields(Value(GxG::inputs)), (std::vector<std::string>{"list", "resetOnStateSwitch"}));
}
