/*
 * Steps states and sub-states by hand and checks the order of their life cycle calls through a
 * shared text log. Opening or closing only leaves a request on the parent; its next tryUpdate runs
 * its own update, swaps the sub-state if asked, then steps the one now open. A parent whose
 * sub-state was already open skips its own update unless persistentUpdate is set. Other cases
 * cover drawing, input resets, destruction, background colours and access by name.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "InputFakes.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxCamera.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxStateAccess.h"
#include "tests/engine/core/access/GxSubStateAccess.h"

using gxtest::StateAccess;

using gx::GxG;
using gx::GxState;
using gx::GxSubState;
using gxtest::SubStateAccess;
using rt::Ref;
using rt::Value;

namespace {

using Log = std::vector<std::string>;

// States that log their life cycle into a shared log.
class LoggedState : public GxState {
  GX_CLASS(LoggedState, GxState)
 public:
  std::string name;
  // Not owned: it points at the fixture's log, which must outlive the state's last logged call.
  Log* log = nullptr;
  // Runs inside update, before the base class's part, so a sub-state requested here opens in the
  // same step.
  std::function<void()> onUpdate;
  void construct(std::string n, Log* l) {
    GxState::construct();
    name = std::move(n);
    log = l;
  }
  void create() override { log->push_back("create:" + name); }
  void update(double elapsed) override {
    log->push_back("update:" + name);
    if (onUpdate) onUpdate();
    GxState::update(elapsed);
  }
  void draw() override {
    log->push_back("draw:" + name);
    GxState::draw();
  }
  void destroy() override {
    // Logged before the base call, which destroys the open sub-state; that is why a parent's entry
    // comes before its child's.
    log->push_back("destroy:" + name);
    GxState::destroy();
  }
};

class LoggedSub : public GxSubState {
  GX_CLASS(LoggedSub, GxSubState)
 public:
  std::string name;
  Log* log = nullptr;
  std::function<void()> onUpdate;
  void construct(std::string n, Log* l) {
    GxSubState::construct();
    name = std::move(n);
    log = l;
    // Both callbacks capture a bare this, so they may run only while this object is alive.
    openCallback = rt::fn([this](rt::Args) {
      log->push_back("open:" + name);
      return Value();
    });
    closeCallback = rt::fn([this](rt::Args) {
      log->push_back("close:" + name);
      return Value();
    });
  }
  void create() override { log->push_back("create:" + name); }
  void update(double elapsed) override {
    log->push_back("update:" + name);
    if (onUpdate) onUpdate();
    GxSubState::update(elapsed);
  }
  void draw() override {
    log->push_back("draw:" + name);
    GxSubState::draw();
  }
  void destroy() override {
    log->push_back("destroy:" + name);
    GxSubState::destroy();
  }
};

// Records its fills.
class FillCamera : public gx::GxCamera {
  GX_CLASS(FillCamera, gx::GxCamera)
 public:
  std::vector<int32_t> fills;
  void fill(gx::GxColor color, bool blendAlpha, double fxAlpha, platform::Graphics*) override {
    // Only blended fills at full alpha are recorded; a fill with other arguments leaves the list
    // short and fails the test.
    if (blendAlpha && fxAlpha == 1.0) fills.push_back(color);
  }
};

class BgLogger : public gx::GxBGSprite {
  GX_CLASS(BgLogger, gx::GxBGSprite)
 public:
  Log* log = nullptr;
  // Leaves out the base draw, so the sprite needs no graphic or camera.
  void draw() override { log->push_back("draw:bg"); }
};

class States : public gxtest::CoreTest {
 protected:
  Ref<LoggedState> state(const char* name) { return rt::New<LoggedState>(name, &log); }
  Ref<LoggedSub> sub(const char* name) { return rt::New<LoggedSub>(name, &log); }
  // Hands over the entries and leaves the log empty, so each check sees only what happened since
  // the last take. The log object stays in place, which keeps the states' pointers to it valid.
  Log take() { return std::exchange(log, {}); }
  Log log;
};

}  // namespace

GX_DEFINE_CLASS(LoggedState, "fx.LoggedState") {}
GX_DEFINE_CLASS(LoggedSub, "fx.LoggedSub") {}
GX_DEFINE_CLASS(FillCamera, "fx.FillCamera") {}
GX_DEFINE_CLASS(BgLogger, "fx.BgLogger") {}

TEST_F(States, RequestsTakeEffectAtTheNextUpdate) {
  auto p = state("p");
  auto a = sub("a"), b = sub("b");
  // A then B before the next update: only B opens.
  p->openSubState(a);
  p->openSubState(b);
  EXPECT_EQ(p->subState, nullptr);
  // Nothing is open when the step begins, so p updates first; b is then created, opened and
  // updated within the same step.
  p->tryUpdate(0.1);
  EXPECT_EQ(take(), (Log{"update:p", "create:b", "open:b", "update:b"}));
  EXPECT_EQ(p->subState, b);
  EXPECT_EQ(SubStateAccess::_parentState(*b), Ref<GxState>(p));

  // close(): in the next step neither parent nor child updates.
  b->close();
  // b is still open when the step begins, so p is paused; the swap then removes b, leaving no
  // child to update.
  p->tryUpdate(0.1);
  EXPECT_EQ(take(), (Log{"close:b", "destroy:b"}));
  EXPECT_EQ(p->subState, nullptr);

  // Opening then closing in one frame still opens.
  p->openSubState(a);
  // Closing raises the reset flag but does not drop the requested sub-state, so the swap still
  // finds a.
  p->closeSubState();
  p->tryUpdate(0.1);
  EXPECT_EQ(take(), (Log{"update:p", "create:a", "open:a", "update:a"}));
  EXPECT_EQ(p->subState, a);

  // Closing with nothing open or requested changes nothing visible.
  auto q = state("q");
  q->closeSubState();
  q->tryUpdate(0.1);
  EXPECT_EQ(q->subState, nullptr);
  take();
  q->destroy();
  p->destroy();
}

TEST_F(States, ASubStateOpenedDuringAStepRunsInThatStep) {
  auto p = state("p");
  auto a = sub("a"), c = sub("c");
  // The lambdas below hold raw pointers; the local refs keep the objects alive for as long as they
  // can run.
  LoggedSub* cRaw = c.get();
  LoggedSub* aRaw = a.get();
  // The parent opens a during its own update; a opens c during its update.
  GxState* pRaw = p.get();
  p->onUpdate = [pRaw, aRaw] { pRaw->openSubState(Ref<GxSubState>(aRaw)); };
  a->onUpdate = [aRaw, cRaw] { aRaw->openSubState(Ref<GxSubState>(cRaw)); };
  p->persistentUpdate = true;
  p->tryUpdate(0.1);
  EXPECT_EQ(take(), (Log{"update:p", "create:a", "open:a", "update:a", "create:c", "open:c", "update:c"}));
  // Without clearing these hooks, the next step would request a and c all over again.
  p->onUpdate = nullptr;
  a->onUpdate = nullptr;
  // The parent keeps updating under its sub-state; a does not (c is open over it).
  p->tryUpdate(0.1);
  EXPECT_EQ(take(), (Log{"update:p", "update:c"}));
  // close() after the parent opened another sub-state does nothing.
  auto d = sub("d");
  p->openSubState(d);
  a->close();
  p->tryUpdate(0.1);
  // c goes down with a, its parent, and is not closed by a swap, so there is a destroy entry for
  // it but no close entry.
  EXPECT_EQ(take(), (Log{"update:p", "close:a", "destroy:a", "destroy:c", "create:d", "open:d", "update:d"}));
  SubStateAccess::_parentState(*a) = p;  // as if a still pointed at its parent
  a->close();
  // p now has d open, so a late close from a must not raise p's flag, or the next step would shut
  // d.
  EXPECT_FALSE(StateAccess::_requestSubStateReset(*p));
  // Takes back the link forged above before p is destroyed.
  SubStateAccess::_parentState(*a) = nullptr;
  p->destroy();
}

TEST_F(States, DrawingAndInputResets) {
  auto keys = rt::New<gxtest::FakeKeys>();
  GxG::inputs->add(keys);
  auto p = state("p");
  auto a = sub("a");
  p->openSubState(a);
  p->tryUpdate(0.1);
  EXPECT_EQ(keys->counts.resets, 1);  // persistentUpdate false: inputs reset
  take();
  p->draw();
  EXPECT_EQ(take(), (Log{"draw:p", "draw:a"}));
  p->persistentDraw = false;
  p->draw();
  // LoggedState logs before calling the base draw, and it is the base draw that decides about the
  // members. The sub-state is drawn either way.
  EXPECT_EQ(take(), (Log{"draw:p", "draw:a"}));  // p's own draw runs, its members do not
  auto m = gxtest::member("m", &log);
  p->add(m);
  p->draw();
  EXPECT_EQ(take(), (Log{"draw:p", "draw:a"}));
  p->persistentDraw = true;
  p->draw();
  // The parent's members come before the sub-state, which therefore lies on top of them.
  EXPECT_EQ(take(), (Log{"draw:p", "d:m", "draw:a"}));

  // persistentUpdate true: no reset when a sub-state opens.
  auto q = state("q");
  q->persistentUpdate = true;
  q->openSubState(sub("b"));
  q->tryUpdate(0.1);
  // Still the single reset from p's opening: q opened its sub-state without adding one.
  EXPECT_EQ(keys->counts.resets, 1);
  q->destroy();
  p->destroy();
}

TEST_F(States, KeptSubStatesAndDestroy) {
  auto p = state("p");
  // A closed sub-state now survives and can be opened again.
  p->destroySubStates = false;
  auto a = sub("a");
  Ref<GxSubState> opened, closed;
  p->get_subStateOpened()->add(rt::fn([&opened](rt::Args x) {
    opened = Ref<GxSubState>(rt::arg(x, 0).as<GxSubState>());
    return Value();
  }));
  p->get_subStateClosed()->add(rt::fn([&closed](rt::Args x) {
    closed = Ref<GxSubState>(rt::arg(x, 0).as<GxSubState>());
    return Value();
  }));
  for (int i = 0; i < 2; ++i) {
    p->openSubState(a);
    p->tryUpdate(0.1);
    a->close();
    p->tryUpdate(0.1);
  }
  // The second round has no create entry, because a kept sub-state is created only once. In each
  // closing step p is paused, so close:a stands alone.
  EXPECT_EQ(take(), (Log{"update:p", "create:a", "open:a", "update:a", "close:a", "update:p", "open:a", "update:a",
                         "close:a"}));
  EXPECT_EQ(opened, a);
  EXPECT_EQ(closed, a);
  EXPECT_TRUE(a->exists);

  // The parent's destroy destroys the open sub-state, not a requested one.
  p->openSubState(a);
  p->tryUpdate(0.1);
  auto requested = sub("r");
  // No tryUpdate follows, so this stays a mere request while a remains the open one.
  p->openSubState(requested);
  take();
  p->destroy();
  // Destroying the parent skips the close callback: a has a destroy entry but no close entry.
  EXPECT_EQ(take(), (Log{"destroy:p", "destroy:a"}));
  EXPECT_EQ(p->subState, nullptr);
  EXPECT_TRUE(requested->exists);
  EXPECT_EQ(SubStateAccess::_parentState(*a), nullptr);
  EXPECT_EQ(a->openCallback, nullptr);
}

TEST_F(States, ReopeningTheOpenSubStateKeepsItDestroyed) {
  auto p = state("p");
  auto a = sub("a");
  // Gives a a member list to lose, so the check on members below means something.
  a->add(gxtest::member("m"));
  p->openSubState(a);
  p->tryUpdate(0.1);
  p->openSubState(a);  // requested again while open, destroySubStates true
  // The swap destroys the old sub-state before opening the requested one. Here both are the same
  // object, so a ends up open yet destroyed.
  p->tryUpdate(0.1);
  EXPECT_EQ(p->subState, a);
  EXPECT_FALSE(a->exists);
  EXPECT_FALSE(a->members.has_value());
  // It does nothing more, and nothing crashes.
  take();
  p->tryUpdate(0.1);
  p->draw();
  // p is paused because a still counts as open. The overrides of a still run and log, and the base
  // calls must cope with its missing members.
  EXPECT_EQ(take(), (Log{"update:a", "draw:p", "draw:a"}));
  p->destroy();
}

TEST_F(States, BackgroundColours) {
  auto p = state("p");
  EXPECT_EQ(p->get_bgColor(), gx::GxColor::BLACK);  // no camera
  EXPECT_EQ(int32_t(rt::getProperty(Value(p), "bgColor").asInt()), gx::GxColor::BLACK);
  auto a = sub("a");
  EXPECT_EQ(a->get_bgColor(), 0);
  EXPECT_EQ(SubStateAccess::_bgSprite(*a), nullptr);  // not tile mode

  // With cameras: the state's colour is the cameras'.
  auto cam = rt::New<FillCamera>();
  GxG::camera = cam;
  GxG::cameras->list.push_back(cam);
  // A state has no colour of its own: the setter passes it on to the cameras and the getter reads
  // it back from there.
  p->set_bgColor(gx::GxColor::RED);
  EXPECT_EQ(cam->bgColor, gx::GxColor::RED);
  EXPECT_EQ(p->get_bgColor(), gx::GxColor::RED);

  // Blit mode: the sub-state fills each of its cameras, then draws its members.
  GxG::renderBlit = true;
  // The sub-state gets its own camera list, which decides where its background is filled.
  a->set_cameras(rt::newArray({Value(cam)}));
  a->set_bgColor(0x80112233);
  p->openSubState(a);
  p->tryUpdate(0.1);
  p->draw();
  // Exactly one fill is expected, so p's own draw must not add another. The colour does not fit a
  // positive int32_t, hence the cast.
  EXPECT_EQ(cam->fills, (std::vector<int32_t>{int32_t(0x80112233)}));
  GxG::renderBlit = false;

  // Tile mode: the background sprite carries the colour and is drawn.
  GxG::renderTile = true;
  // The flag must be set before construction, since that is when the sprite is made; a, built
  // without it, has none.
  auto t = rt::New<GxSubState>(int32_t(0xFF00FF00));
  ASSERT_NE(SubStateAccess::_bgSprite(*t), nullptr);
  EXPECT_EQ(SubStateAccess::_bgSprite(*t)->graphic->bitmap->getPixel32(0, 0), int32_t(0xFF00FF00));
  auto bg = rt::New<BgLogger>();
  bg->log = &log;
  // The accessor returns a reference, so this replaces the sprite inside t.
  SubStateAccess::_bgSprite(*t) = bg;
  take();
  t->draw();
  // t is a plain GxSubState and logs nothing itself, so the one entry comes from the sprite.
  EXPECT_EQ(take(), (Log{"draw:bg"}));
  t->destroy();
  EXPECT_EQ(SubStateAccess::_bgSprite(*t), nullptr);
  p->destroy();
}

TEST_F(States, ByName) {
  auto p = rt::New<GxState>();
  std::vector<std::string> names = rt::fields(Value(p));
  const std::vector<std::string> stateHead = {"persistentUpdate", "persistentDraw", "destroySubStates", "bgColor",
                                              "subState", "_requestedSubState", "_requestSubStateReset",
                                              "subStateOpened", "subStateClosed", "_subStateOpened",
                                              "_subStateClosed", "members"};
  // Only the first twelve names are compared; the inherited ones after them are left open.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12), stateHead);
  auto s = rt::New<GxSubState>();
  names = rt::fields(Value(s));
  // A class's own fields come before the inherited ones, so persistentUpdate, from GxState,
  // follows the four of GxSubState.
  const std::vector<std::string> subHead = {"_bgSprite", "_parentState", "_bgColor", "_created", "persistentUpdate"};
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), subHead);
  EXPECT_TRUE(p->persistentDraw);
  EXPECT_TRUE(p->destroySubStates);
  EXPECT_FALSE(p->persistentUpdate);
  EXPECT_EQ(p->gxType, gx::GxBasic::KIND_GROUP);
  // The default switchTo agrees to a switch, even with a null argument.
  EXPECT_EQ(rt::callMethod(Value(p), "switchTo", std::vector<Value>{Value()}), Value(true));
  // The signal properties cannot be written.
  EXPECT_THROW(rt::setProperty(Value(p), "subStateOpened", Value()), rt::Error);
  Value made = rt::createInstance(rt::resolveClass("gx.GxSubState"), std::vector<Value>{Value(5)});
  // The constructor argument given by reflection arrives as the background colour.
  EXPECT_EQ(SubStateAccess::_bgColor(*made.as<GxSubState>()), 5);
}
