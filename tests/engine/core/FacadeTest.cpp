/*
 * Checks the static facade GxG against a GxGame that the GameTest fixture builds on a headless
 * application. Tests that need the game call makeGame first, which fills GxG's statics; the last
 * test works on bare sprites. A state switch is only recorded when asked for and takes effect once
 * frame has moved the clock and sent the stage its frame event. Internal fields are read through
 * GameBaseAccess and GameAccess, so a request or a step length can be checked directly.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/GxVersion.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/input/GxMouse.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxObject.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxSave.h"
#include "engine/util/GxStringUtil.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

using gxtest::GameBaseAccess;

using gx::GxG;
using gxtest::GameAccess;
using gxtest::GameOptions;
using rt::Value;

namespace {

class Facade : public gxtest::GameTest {};

// The current state is asked through switchTo before a request is recorded, so this class lets a
// test allow its own entry first and refuse the way out afterwards.
class Refusing : public gx::GxState {
  GX_CLASS(Refusing, gx::GxState)
 public:
  static bool refuse;
  void construct() { gx::GxState::construct(); }
  bool switchTo(rt::Ref<gx::GxState>) override { return !refuse; }
};
bool Refusing::refuse = false;
GX_DEFINE_CLASS(Refusing, "test.FacadeRefusing") {}

std::string simpleName(const rt::Ref<gx::IGxInputManager>& m) { return m->self()->classInfo().simpleName(); }

}  // namespace

TEST_F(Facade, InitValues) {
  makeGame();
  EXPECT_EQ(GxG::game, game);
  EXPECT_EQ(GxG::width, 1280);
  EXPECT_EQ(GxG::height, 720);
  EXPECT_EQ(GxG::initialWidth, 1280);
  EXPECT_EQ(GxG::initialHeight, 720);
  EXPECT_EQ(GxG::initialZoom, 1.0);
  EXPECT_TRUE(GxG::renderTile);
  EXPECT_FALSE(GxG::renderBlit);
  EXPECT_EQ(GxG::renderMethod, gx::GxRenderMethod::DRAW_TILES);
  EXPECT_FALSE(gx::GxObject::defaultPixelPerfectPosition);
  // The bounds reach 10 beyond the game on each side: 1280 + 2 * 10 = 1300 and 720 + 2 * 10 = 740,
  // starting at -10.
  EXPECT_EQ(GxG::worldBounds->x, -10);
  EXPECT_EQ(GxG::worldBounds->y, -10);
  EXPECT_EQ(GxG::worldBounds->width, 1300);
  EXPECT_EQ(GxG::worldBounds->height, 740);
  EXPECT_EQ(GxG::VERSION->toString(), "Gx 4.9.0");
  EXPECT_EQ(GxG::save->name, Value("gx"));
  EXPECT_EQ(GxG::debugger->precision, 3);
  EXPECT_TRUE(GxG::plugins && GxG::vcr && GxG::sound);
  // Input managers in the order the loop updates them.
  ASSERT_GE(GxG::inputs->list.size(), 4u);
  EXPECT_EQ(simpleName(GxG::inputs->list[0]), "GxKeyboard");
  EXPECT_EQ(simpleName(GxG::inputs->list[1]), "GxMouse");
  EXPECT_EQ(simpleName(GxG::inputs->list[2]), "GxTouchManager");
  EXPECT_EQ(simpleName(GxG::inputs->list[3]), "GxGamepadManager");
  EXPECT_EQ(GxG::inputs->list[1].get(), static_cast<gx::IGxInputManager*>(GxG::mouse.get()));
}

TEST_F(Facade, NegativeSizeIsStoredPositive) {
  GameOptions o;
  o.width = -640;
  o.height = -360;
  makeGame(o);
  EXPECT_EQ(GxG::width, 640);
  EXPECT_EQ(GxG::initialWidth, 640);
  EXPECT_EQ(GxG::height, 360);
}

TEST_F(Facade, SwitchRequests) {
  makeGame();
  // Two requests before the next step: the second wins.
  auto a = rt::New<gxtest::RecState>();
  auto b = rt::New<gxtest::RecState>();
  GxG::switchState(a);
  GxG::switchState(b);
  // Only the request has changed so far. The 17 ms frame below is just longer than one step at the
  // default rate, 1000 / 60 = 16.67 ms, so a step runs and makes b current.
  EXPECT_EQ(GameBaseAccess::_requestedState(*game), b);
  frame(17);
  EXPECT_EQ(GxG::get_state(), b);
  // A state whose switchTo refuses records nothing.
  auto r = rt::New<Refusing>();
  GxG::switchState(r);
  frame(17);
  EXPECT_EQ(GxG::get_state(), r);
  // r had to become current first, since the refusal is asked of the state being left.
  Refusing::refuse = true;
  GxG::switchState(rt::New<gxtest::RecState>());
  // After a switch the request field still names the current state, so an ignored request shows up
  // as r and not as null.
  EXPECT_EQ(GameBaseAccess::_requestedState(*game), r);
  // The flag is static and would carry the refusal into later tests. The checks above are EXPECT,
  // which go on after a failure, so a failed one does not skip this line.
  Refusing::refuse = false;
  // resetState asks for a new state of the current class.
  GxG::resetState();
  ASSERT_TRUE(GameBaseAccess::_requestedState(*game));
  EXPECT_NE(GameBaseAccess::_requestedState(*game), r);
  EXPECT_EQ(GameBaseAccess::_requestedState(*game)->classInfo().name(), "test.FacadeRefusing");
}

TEST_F(Facade, ChildrenBelowTheMouse) {
  makeGame();
  // Children: the main camera's display sprite, the input container, then the tray.
  ASSERT_EQ(game->get_numChildren(), 3);
  EXPECT_EQ(game->getChildIndex(GxG::camera->flashSprite), 0);
  auto x = rt::New<platform::Sprite>();
  auto y = rt::New<platform::Sprite>();
  auto z = rt::New<platform::Sprite>();
  GxG::addChildBelowMouse(x, 5);  // capped at the number of children: the end
  EXPECT_EQ(game->getChildIndex(x), game->get_numChildren() - 1);
  // The low end is bounded too: -100 gives index 0 and moves the camera's sprite up to 1.
  GxG::addChildBelowMouse(y, -100);
  EXPECT_EQ(game->getChildIndex(y), 0);
  // From back to front the children are now y, camera sprite, input container, tray, x. z goes in
  // at index 2, where the container was, and the container moves to 3.
  GxG::addChildBelowMouse(z);  // directly below the input container
  EXPECT_EQ(game->getChildIndex(z) + 1, game->getChildIndex(GameBaseAccess::_inputContainer(*game)));
  // removeChild takes only the game object's own children.
  auto inner = rt::New<platform::Sprite>();
  z->addChild(inner);
  // The argument comes back whether or not it was removed, so only the parent link tells the two
  // cases apart.
  EXPECT_EQ(GxG::removeChild(inner), inner);
  EXPECT_EQ(inner->get_parent(), z.get());
  EXPECT_EQ(GxG::removeChild(z), z);
  EXPECT_EQ(z->get_parent(), nullptr);
  EXPECT_EQ(GxG::removeChild(nullptr), nullptr);
}

TEST_F(Facade, OpenUrl) {
  makeGame();
  std::vector<std::string> opened;
  app->urlOpener().setLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const char* address : {"www.x", "https://x", "HTTPS://x", ""}) GxG::openURL(address);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://www.x", "https://x", "http://HTTPS://x", "http://"}));
}

// getStatic and setStatic touch only the stored field, while getStaticProperty and
// setStaticProperty go through an accessor where the class has one. A name without storage
// therefore reads as null in the plain mode, and a plain write to it changes nothing.
TEST_F(Facade, ByNameRules) {
  makeGame();
  Value g = rt::classValueOf<GxG>();
  // Stored statics in both modes.
  EXPECT_EQ(rt::getStatic(g, "timeScale"), Value(1));
  rt::setStatic(g, "timeScale", Value(2.5));
  EXPECT_EQ(GxG::timeScale, 2.5);
  EXPECT_EQ(rt::getStaticProperty(g, "width"), Value(1280));
  // Properties without storage: accessors only.
  EXPECT_TRUE(rt::getStatic(g, "fullscreen").isNull());
  EXPECT_EQ(rt::getStaticProperty(g, "fullscreen"), Value(false));
  rt::setStatic(g, "fullscreen", Value(true));
  EXPECT_FALSE(GxG::get_fullscreen());
  EXPECT_EQ(rt::setStaticProperty(g, "fullscreen", Value(true)), Value(true));
  EXPECT_TRUE(GxG::get_fullscreen());
  EXPECT_TRUE(rt::getStatic(g, "state").isNull());
  EXPECT_EQ(rt::getStaticProperty(g, "state"), Value(GameBaseAccess::_state(*game)));
  EXPECT_EQ(rt::getStaticProperty(g, "onMobile"), Value(false));
  EXPECT_EQ(rt::getStaticProperty(g, "stage"), Value(stage));
  // Accessor writes run the setters; plain writes store.
  rt::setStatic(g, "updateFramerate", Value(20));
  EXPECT_EQ(GxG::updateFramerate, 20);
  // The plain write left the step at the old rate of 60. The setter below recomputes it: 1000 / 25
  // = 40 ms.
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 1000.0 / 60);
  EXPECT_EQ(rt::setStaticProperty(g, "updateFramerate", Value(25)), Value(25));
  EXPECT_DOUBLE_EQ(GameAccess::_stepMS(*game), 40);
  auto mode = rt::New<gx::RatioScaleMode>(true);
  rt::setStatic(g, "scaleMode", Value(mode));
  EXPECT_EQ(GxG::scaleMode, mode);
  EXPECT_EQ(rt::setStaticProperty(g, "scaleMode", Value(rt::New<gx::RatioScaleMode>())).isNull(), false);
  // A new mouse through the setter replaces the old one in the input list.
  rt::Ref<gx::GxMouse> old = GxG::mouse;
  auto fresh = rt::New<gx::GxMouse>();
  EXPECT_EQ(rt::setStaticProperty(g, "mouse", Value(fresh)), Value(fresh));
  EXPECT_EQ(GxG::mouse, fresh);
  EXPECT_EQ(GxG::inputs->list[1].get(), static_cast<gx::IGxInputManager*>(fresh.get()));
  // A mouse the list cannot take (the old one is no longer listed) changes nothing.
  auto other = rt::New<gx::GxMouse>();
  // Takes fresh out of slot 1, so the setter cannot find the current mouse to replace. It then
  // returns the mouse that stays, not the one offered.
  GxG::inputs->list[1] = rt::New<gxtest::RecInput>(&log);
  EXPECT_EQ(GxG::set_mouse(other), fresh);
  EXPECT_EQ(GxG::mouse, fresh);
  (void)old;
  // The static-name list: the stored statics in order, then the operations.
  std::vector<std::string> names = GxG::staticClass().staticNames();
  // Order counts in this comparison, so a static that is added or moved changes it. fullscreen,
  // stage, state and onMobile have no storage and appear only as get_ and set_ operations.
  std::vector<std::string> expected{
      "autoPause", "fixedTimestep", "timeScale", "worldDivisions", "camera", "VERSION", "game", "updateFramerate",
      "drawFramerate", "renderMethod", "renderBlit", "renderTile", "elapsed", "maxElapsed", "width", "height",
      "scaleMode", "worldBounds", "save", "random", "mouse", "touches", "swipes", "keys", "gamepads", "inputs",
      "console", "log", "bitmapLog", "watch", "debugger", "vcr", "bitmap", "cameras", "plugins", "initialWidth",
      "initialHeight", "initialZoom", "sound", "signals", "resizeGame", "resizeWindow", "resetGame", "switchState",
      "resetState", "overlap", "pixelPerfectOverlap", "collide", "addChildBelowMouse", "removeChild",
      "addPostProcess", "removePostProcess", "openURL", "init", "initRenderMethod", "reset", "set_scaleMode",
      "set_mouse", "set_updateFramerate", "set_drawFramerate", "get_fullscreen", "set_fullscreen", "get_stage",
      "get_state", "get_onMobile"};
  EXPECT_EQ(names, expected);
  // The game object by name: its field list and a replaceable clock.
  Value gv(game);
  std::vector<std::string> all = rt::fields(gv);
  ASSERT_GE(all.size(), 22u);
  std::vector<std::string> gameFields(all.begin(), all.begin() + 22);
  EXPECT_EQ(gameFields, (std::vector<std::string>{
                            "focusLostFramerate", "soundTray", "ticks", "filtersEnabled", "_gameJustStarted",
                            "_initialState", "_state", "_total", "_startTime", "_accumulator", "_elapsedMS",
                            "_stepMS", "_stepSeconds", "_maxAccumulation", "_lostFocus", "_filters",
                            "_inputContainer", "_customSoundTray", "_skipSplash", "_startFullscreen",
                            "_requestedState", "_resetGame"}));
  // getTicks is the timer's reading less _startTime, and the timer is looked up at the call, so a
  // function put in by name takes effect at once.
  rt::setField(gv, "getTimer", Value(rt::fn([](rt::Args) { return Value(1000); })));
  EXPECT_EQ(game->getTicks(), 1000 - GameAccess::_startTime(*game));
}

// The timer is a 32-bit count that runs over. Here it goes from 2147483642 to -2147483634, and the
// wrapped difference is still 20. The manual clock stands still, so the 20 ms come from the
// replaced timer alone.
TEST_F(Facade, ClockWrapStillGivesTheFrameTime) {
  makeGame();
  int32_t now = 2147483647 - 5;
  game->getTimer = rt::fn([&](rt::Args) { return Value(now); });
  // With a zero start the ticks equal now, and _total takes that reading as the previous frame's
  // time.
  GameAccess::_startTime(*game) = 0;
  GameAccess::_total(*game) = game->getTicks();
  now = rt::wrapAdd(now, 20);  // past the 32-bit wrap
  frame(0);
  EXPECT_DOUBLE_EQ(GameAccess::_elapsedMS(*game), 20);
}

TEST_F(Facade, AnEmptyStateOverlapsNothingAndThePixelTestAnswersFalse) {
  makeGame();
  EXPECT_FALSE(GxG::overlap());
  EXPECT_FALSE(GxG::collide());
  EXPECT_FALSE(GxG::pixelPerfectOverlap(Value(), Value()));
  auto e = rt::New<gx::PostProcess>();
  EXPECT_EQ(GxG::addPostProcess(e), e);
}

// The helper answers null in all the cases below, removed or not, unlike GxG::removeChild, which
// returns its argument. The parent links show what happened, and null is accepted for either side.
TEST_F(Facade, ReleaseHelperRemovesOnlyOwnChildren) {
  auto parent = rt::New<platform::Sprite>();
  auto child = rt::New<platform::Sprite>();
  auto grandchild = rt::New<platform::Sprite>();
  parent->addChild(child);
  child->addChild(grandchild);
  EXPECT_EQ(gx::GxDestroyUtil::removeChild(parent, grandchild), nullptr);  // not its own child: left alone
  EXPECT_EQ(grandchild->get_parent(), child.get());
  EXPECT_EQ(gx::GxDestroyUtil::removeChild(nullptr, child), nullptr);
  EXPECT_EQ(gx::GxDestroyUtil::removeChild(parent, nullptr), nullptr);
  EXPECT_EQ(gx::GxDestroyUtil::removeChild(parent, child), nullptr);
  EXPECT_EQ(child->get_parent(), nullptr);
  EXPECT_EQ(parent->get_numChildren(), 0);
}
