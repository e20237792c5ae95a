/*
 * Checks the base object's id counter, its life flags, its choice between an own and the shared
 * camera list, and its access by name. Camera reads go to the object's own list if it has one and
 * otherwise to the static default list, which the fixture resets around each test. The three
 * cameras it makes are not put in that list; tests add them as needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxBasic.h"
#include "engine/core/IGxSprite.h"
#include "engine/render/Boot.h"
#include "engine/render/GxCamera.h"
#include "engine/util/Boot.h"
#include "runtime/Reflect.h"

using gx::GxBasic;
using gx::GxCamera;
using rt::Ref;
using rt::Value;

namespace {

// Logs the setters it overrides, as a sprite group would pass them on.
class Logged : public GxBasic {
  GX_CLASS(Logged, GxBasic)
 public:
  std::vector<std::string> log;
  void construct() { GxBasic::construct(); }
  // Logs before passing the value on, so the flag still changes as in the base class.
  bool set_alive(bool v) override {
    log.push_back(std::string("alive=") + (v ? "1" : "0"));
    return GxBasic::set_alive(v);
  }
  bool set_exists(bool v) override {
    log.push_back(std::string("exists=") + (v ? "1" : "0"));
    return GxBasic::set_exists(v);
  }
};

class Basic : public ::testing::Test {
 protected:
  void SetUp() override {
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
    // Comes before the cameras are made, so each test starts with an empty default camera list.
    gx::resetRender();
    c1 = rt::New<GxCamera>();
    c2 = rt::New<GxCamera>();
    c3 = rt::New<GxCamera>();
  }
  void TearDown() override { gx::resetRender(); }
  Ref<GxCamera> c1, c2, c3;
};

}  // namespace

GX_DEFINE_CLASS(Logged, "fx.Logged") {}

TEST_F(Basic, IdsAreConsecutiveAcrossClassesAndEmptyInstancesTakeNone) {
  auto a = rt::New<GxBasic>();
  auto b = rt::New<Logged>();
  // An empty instance skips construct, where the id is taken, so the next camera still follows b
  // directly.
  Value empty = rt::createEmptyInstance(rt::resolveClass("gx.GxBasic"));
  ASSERT_FALSE(empty.isNull());
  auto c = rt::New<GxCamera>();
  // The ids are compared relative to each other because the fixture's cameras have already drawn
  // from the same counter.
  EXPECT_EQ(b->ID, rt::wrapAdd(a->ID, 1));
  EXPECT_EQ(c->ID, rt::wrapAdd(b->ID, 1));
  EXPECT_EQ(GxBasic::idEnumerator, rt::wrapAdd(c->ID, 1));
  EXPECT_EQ(a->gxType, GxBasic::KIND_NONE);
  // The counter wraps at 32 bits.
  GxBasic::idEnumerator = INT32_MAX;
  EXPECT_EQ(rt::New<GxBasic>()->ID, INT32_MAX);
  EXPECT_EQ(rt::New<GxBasic>()->ID, INT32_MIN);
  // Puts the counter back to 0, so the wrapped value does not carry over.
  gx::resetFacade();
  EXPECT_EQ(rt::New<GxBasic>()->ID, 0);
}

// The second pass shows that destroy can be repeated: exists stays false and the camera list stays
// null.
TEST_F(Basic, DestroyKeepsFlagsClearsExistsAndCamerasTwice) {
  auto b = rt::New<GxBasic>();
  b->set_camera(c1);
  for (int i = 0; i < 2; ++i) {
    b->destroy();
    EXPECT_TRUE(b->alive);
    EXPECT_TRUE(b->active);
    EXPECT_TRUE(b->visible);
    EXPECT_FALSE(b->exists);
    EXPECT_EQ(b->_cameras, nullptr);
  }
}

TEST_F(Basic, KillAndReviveReachOverridingSettersInOrder) {
  auto l = rt::New<Logged>();
  l->kill();
  l->revive();
  EXPECT_EQ(l->log, (std::vector<std::string>{"alive=0", "exists=0", "alive=1", "exists=1"}));
  l->log.clear();
  rt::callMethod(Value(l), "kill", {});  // by name too
  l->destroy();
  // The last entry comes from destroy, which calls the exists setter even though kill had already
  // cleared the flag. It leaves alive alone, so that is false here because of kill.
  EXPECT_EQ(l->log, (std::vector<std::string>{"alive=0", "exists=0", "exists=0"}));
  EXPECT_FALSE(l->alive);
}

TEST_F(Basic, CameraListsOwnAndDefault) {
  GxCamera::_defaultCameras->push(Value(c1));
  auto b = rt::New<GxBasic>();
  EXPECT_EQ(b->get_camera(), c1);
  // An empty own list: camera falls back to the default, cameras does not.
  auto own = rt::newArray();
  b->set_cameras(own);
  EXPECT_EQ(b->get_camera(), c1);
  EXPECT_EQ(b->get_cameras(), own);
  // Setting camera on a two-entry list replaces the first entry only.
  own->items = {Value(c2), Value(c3)};
  b->set_camera(c1);
  ASSERT_EQ(own->length(), 2);
  EXPECT_EQ(own->get(0).asObject(), c1.get());
  EXPECT_EQ(own->get(1).asObject(), c3.get());
  // No own list: camera makes a one-entry list.
  auto d = rt::New<GxBasic>();
  // Setting the property by name runs the setter, which creates the list.
  rt::setProperty(Value(d), "camera", Value(c2));
  ASSERT_TRUE(d->_cameras);
  EXPECT_EQ(d->_cameras->length(), 1);
  EXPECT_EQ(d->get_camera(), c2);
}

TEST_F(Basic, NullCamerasFollowsTheSharedDefaultList) {
  auto b = rt::New<GxBasic>();
  EXPECT_EQ(b->get_camera(), nullptr);  // empty default list
  b->set_cameras(rt::newArray({Value(c2)}));
  // Assigning null drops the own list, and the object follows the default one again, including
  // cameras pushed to it later.
  b->set_cameras(nullptr);
  EXPECT_EQ(b->get_cameras(), GxCamera::_defaultCameras);
  GxCamera::_defaultCameras->push(Value(c3));
  EXPECT_EQ(b->get_camera(), c3);
  // Assigning the static by name: objects follow the new list.
  auto other = rt::newArray({Value(c1)});
  // The name used for reflection has no leading underscore, unlike the C++ member.
  rt::setStatic(rt::resolveClass("gx.GxCamera"), "defaultCameras", Value(other));
  EXPECT_EQ(rt::getProperty(Value(b), "cameras").asObject(), other.get());
  EXPECT_EQ(b->get_camera(), c1);
}

TEST_F(Basic, ByName) {
  auto b = rt::New<GxBasic>();
  // The order matters in this comparison. Both camera properties are listed beside the stored
  // _cameras, while the static idEnumerator is not.
  EXPECT_EQ(rt::fields(Value(b)), (std::vector<std::string>{"ID", "active", "visible", "alive", "exists", "camera",
                                                            "cameras", "gxType", "_cameras"}));
  EXPECT_TRUE(rt::isOfType(Value(b), rt::resolveClass("gx.util.IGxDestroyable")));
  EXPECT_FALSE(rt::resolveClass("gx.IGxBasic").isNull());
  EXPECT_FALSE(rt::resolveClass("gx.IGxSprite").isNull());
  rt::setProperty(Value(b), "visible", Value(false));
  EXPECT_FALSE(b->visible);
  Value next = rt::getStatic(rt::resolveClass("gx.GxBasic"), "idEnumerator");
  EXPECT_EQ(next, Value(GxBasic::idEnumerator));
}
