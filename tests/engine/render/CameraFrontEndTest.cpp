// The cameras front end (GxG.cameras): reset, add and remove with IDs,
// display order and signals, default draw targets, the per-frame passes over
// visible and active cameras, and effects over every camera.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/util/GxSignal.h"
#include "platform/bitmap/Graphics.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/render/access/GxCameraAccess.h"

namespace gxtest {
namespace {

using gx::CameraFrontEnd;
using gx::GxCamera;
using gx::GxG;

using CameraFrontEndTest = CameraTest;

CameraFrontEnd& cameras() { return *GxG::cameras; }

int childIndex(const rt::Ref<gx::GxGame>& game, const rt::Ref<platform::DisplayObject>& child) {
  return game->getChildIndex(child);
}

// The number of draw commands held by the camera's canvas, used below to tell whether a frame drew
// anything and whether old commands were cleared.
size_t commandCount(const GxCamera& cam) { return cam.canvas->get_graphics()->commands().size(); }

TEST_F(CameraFrontEndTest, ConstructionInstallsTheDefaultsList) {
  // The pointers are compared, not the contents: the static list and the front end's own list must
  // be one array, so that a change to defaults reaches cameras using the static one.
  EXPECT_EQ(GxCamera::_defaultCameras.get(), cameras().defaults.get());
  EXPECT_EQ(int32_t(cameras().get_bgColor()), gx::GxColor::BLACK);  // no camera yet
  EXPECT_FALSE(cameras().useBufferLocking);
}

TEST_F(CameraFrontEndTest, ResetLeavesOneGameSizeMainCamera) {
  // The first reset provides a main camera for the colour to be set on. The second must carry that
  // colour over to the camera it makes.
  cameras().reset();
  cameras().set_bgColor(gx::GxColor(int32_t(0xFF123456)));
  // Holding a reference keeps the old camera readable after reset destroys it, for the checks on
  // exists and flashSprite below.
  rt::Ref<GxCamera> old = GxG::camera;
  cameras().add(rt::New<GxCamera>());
  cameras().reset();
  ASSERT_EQ(cameras().list.size(), 1u);
  rt::Ref<GxCamera> main = cameras().list[0];
  EXPECT_NE(main, old);
  EXPECT_EQ(GxG::camera, main);
  EXPECT_EQ(main->ID, 0);
  EXPECT_EQ(main->width, 640);
  EXPECT_EQ(main->height, 360);
  EXPECT_EQ(int32_t(main->bgColor), int32_t(0xFF123456));
  ASSERT_EQ(cameras().defaults->items.size(), 1u);
  EXPECT_EQ(cameras().defaults->items[0].as<GxCamera>(), main.get());
  EXPECT_EQ(GxCamera::_defaultCameras.get(), cameras().defaults.get());
  EXPECT_FALSE(old->exists);
  EXPECT_EQ(old->flashSprite, nullptr);
  EXPECT_EQ(main->flashSprite->get_parent(), game.get());
}

TEST_F(CameraFrontEndTest, ResetUndoesAnInstalledDefaultList) {
  cameras().reset();
  // Another array is put in place of the default list; reset must put the front end's own array
  // back.
  GxCamera::_defaultCameras = rt::newArray();
  cameras().reset();
  EXPECT_EQ(GxCamera::_defaultCameras.get(), cameras().defaults.get());
}

TEST_F(CameraFrontEndTest, AddedCamerasStackBelowTheInputContainer) {
  auto world = rt::New<GxCamera>();
  auto hud = rt::New<GxCamera>();
  int added = 0;
  cameras().cameraAdded->add(counter(added));
  cameras().reset(world);
  cameras().add(hud);
  // reset(world) adds its camera in the same way as add, so it signals too: one for world and one
  // for hud.
  EXPECT_EQ(added, 2);
  ASSERT_EQ(cameras().list.size(), 2u);
  EXPECT_EQ(world->ID, 0);
  EXPECT_EQ(hud->ID, 1);
  EXPECT_EQ(GxG::camera, world);
  const int w = childIndex(game, world->flashSprite), h = childIndex(game, hud->flashSprite),
            input = childIndex(game, GameBaseAccess::_inputContainer(*game));
  // A lower child index is drawn further back, so later cameras cover earlier ones and the input
  // container stays on top of both.
  EXPECT_LT(w, h);
  EXPECT_LT(h, input);
  EXPECT_EQ(cameras().defaults->items.size(), 2u);
  // Not a default draw target.
  auto overlay = rt::New<GxCamera>();
  // Passing false keeps the camera out of the defaults only; it is still listed and numbered like
  // the others.
  cameras().add(overlay, false);
  EXPECT_EQ(cameras().defaults->items.size(), 2u);
  EXPECT_EQ(overlay->ID, 2);
}

TEST_F(CameraFrontEndTest, RemovingRenumbersAndSignalsAfterTheDestroy) {
  auto a = rt::New<GxCamera>(), b = rt::New<GxCamera>(), c = rt::New<GxCamera>();
  cameras().reset(a);
  cameras().add(b);
  cameras().add(c);
  std::vector<bool> existedAtSignal;
  // The listener records exists at the moment of the signal. It is already false there, so
  // listeners receive a destroyed camera and must not treat it as usable.
  cameras().cameraRemoved->add(rt::fn([&](rt::Args args) {
    existedAtSignal.push_back(args[0].as<GxCamera>()->exists);
    return rt::Value();
  }));
  cameras().remove(a);
  ASSERT_EQ(existedAtSignal.size(), 1u);
  EXPECT_FALSE(existedAtSignal[0]);
  // An ID is the camera's position in the list, so removing the first moves the others down by
  // one. The defaults shrink with the list, from three to two.
  EXPECT_EQ(b->ID, 0);
  EXPECT_EQ(c->ID, 1);
  EXPECT_EQ(cameras().defaults->items.size(), 2u);
  // Null and unlisted cameras: nothing, no signal.
  cameras().remove(nullptr);
  cameras().remove(a);
  EXPECT_EQ(existedAtSignal.size(), 1u);
}

TEST_F(CameraFrontEndTest, RemoveWithoutDestroyDetachesForLater) {
  auto a = rt::New<GxCamera>(), b = rt::New<GxCamera>();
  cameras().reset(a);
  cameras().add(b);
  // Passing false only takes the camera off the list and its sprite off the display tree. The
  // sprite itself survives, which is what lets the same camera be added again and get a fresh ID.
  cameras().remove(b, false);
  EXPECT_TRUE(b->exists);
  EXPECT_EQ(b->flashSprite->get_parent(), nullptr);
  cameras().add(b);
  EXPECT_EQ(b->ID, 1);
  EXPECT_EQ(b->flashSprite->get_parent(), game.get());
}

TEST_F(CameraFrontEndTest, DefaultDrawTargets) {
  auto a = rt::New<GxCamera>(), b = rt::New<GxCamera>(), stray = rt::New<GxCamera>();
  cameras().reset(a);
  cameras().add(b, false);
  cameras().setDefaultDrawTarget(b, false);  // not a default: unchanged
  EXPECT_EQ(cameras().defaults->items.size(), 1u);
  cameras().setDefaultDrawTarget(b, true);
  // Setting the same camera twice must not list it twice, so the size below is 2 and not 3.
  cameras().setDefaultDrawTarget(b, true);
  EXPECT_EQ(cameras().defaults->items.size(), 2u);
  cameras().setDefaultDrawTarget(a, false);
  ASSERT_EQ(cameras().defaults->items.size(), 1u);
  EXPECT_EQ(cameras().defaults->items[0].as<GxCamera>(), b.get());
  cameras().setDefaultDrawTarget(stray, true);  // unlisted: ignored
  EXPECT_EQ(cameras().defaults->items.size(), 1u);
}

TEST_F(CameraFrontEndTest, BackgroundColourOfEveryCamera) {
  cameras().reset();
  auto hud = cameras().add(rt::New<GxCamera>());
  EXPECT_EQ(int32_t(cameras().set_bgColor(gx::GxColor(gx::GxColor::RED))), gx::GxColor::RED);
  EXPECT_EQ(int32_t(hud->bgColor), gx::GxColor::RED);
  EXPECT_EQ(int32_t(GxG::camera->bgColor), gx::GxColor::RED);
  // A camera made later copies the main camera's colour.
  EXPECT_EQ(int32_t(rt::New<GxCamera>()->bgColor), gx::GxColor::RED);
  rt::Value fe(GxG::cameras);
  // Writing the property by name goes through the setter, so it reaches the added camera just as
  // the direct call does.
  rt::setProperty(fe, "bgColor", rt::Value(int32_t(gx::GxColor::BLUE)));
  EXPECT_EQ(int32_t(hud->bgColor), gx::GxColor::BLUE);
}

TEST_F(CameraFrontEndTest, InvisibleCamerasGetNoCommandsAndInactiveOnesNoUpdates) {
  auto shown = rt::New<GxCamera>(), hidden = rt::New<GxCamera>(), frozen = rt::New<GxCamera>();
  cameras().reset(shown);
  cameras().add(hidden);
  cameras().add(frozen);
  hidden->set_visible(false);
  frozen->active = false;
  // The flash starts on all three cameras. One update of 0.25 s then separates them: active
  // decides whether the alpha advances, and visible decides whether anything is drawn. The hidden
  // camera therefore still counts down to 0.75.
  cameras().flash(gx::GxColor(gx::GxColor::WHITE), 1);
  cameras().update(0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*shown), 0.75);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*hidden), 0.75);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*frozen), 1);  // frozen, still drawn
  cameras().lock();
  cameras().render();
  cameras().unlock();
  EXPECT_GT(commandCount(*shown), 0u);
  EXPECT_GT(commandCount(*frozen), 0u);
  EXPECT_EQ(commandCount(*hidden), 0u);
  EXPECT_FALSE(hidden->flashSprite->visible);
}

TEST_F(CameraFrontEndTest, LockClearsTheCanvasEveryFrame) {
  auto cam = rt::New<GxCamera>();
  cameras().reset(cam);
  cameras().lock();
  cameras().render();
  cameras().unlock();
  const size_t perFrame = commandCount(*cam);
  EXPECT_GT(perFrame, 0u);  // the opaque black background
  cameras().lock();
  cameras().render();
  cameras().unlock();
  // If the commands of the first frame were kept, the count would be double here.
  EXPECT_EQ(commandCount(*cam), perFrame);
  cam->bgColor = gx::GxColor(int32_t(0x00FF0000));  // alpha 0: no background
  cameras().lock();
  // Counted before render can add anything, so 0 shows both that lock removed the previous frame's
  // commands and that it added no background fill.
  EXPECT_EQ(commandCount(*cam), 0u);
}

TEST_F(CameraFrontEndTest, EffectsOverEveryCameraShareTheCallback) {
  auto a = rt::New<GxCamera>(), b = rt::New<GxCamera>();
  cameras().reset(a);
  cameras().add(b);
  int flashes = 0, fades = 0, shakes = 0;
  cameras().flash(gx::GxColor(gx::GxColor::WHITE), 0.5, counter(flashes));
  cameras().fade(gx::GxColor(gx::GxColor::BLACK), 0.5, false, counter(fades));
  cameras().shake(0.01, 0.5, counter(shakes));
  // The effects last two updates of 0.25 s, and the third shows that nothing repeats. Each camera
  // runs its own copy of the effect and calls the shared callback once, hence 2 for each counter.
  for (int i = 0; i < 3; ++i) cameras().update(0.25);
  EXPECT_EQ(flashes, 2);
  EXPECT_EQ(fades, 2);
  EXPECT_EQ(shakes, 2);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*a), 1);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*b), 1);
}

TEST_F(CameraFrontEndTest, ResizeReachesEveryCamera) {
  auto a = rt::New<GxCamera>(), b = rt::New<GxCamera>();
  cameras().reset(a);
  cameras().add(b);
  GxG::scaleMode->scale->set(2, 2);
  // The new window scale reaches the cameras through this call. The flash offset becomes half the
  // width times the scale, 640 / 2 * 2 = 640.
  cameras().resize();
  EXPECT_DOUBLE_EQ(a->totalScaleX, 2);
  EXPECT_DOUBLE_EQ(b->totalScaleY, 2);
  EXPECT_DOUBLE_EQ(CameraAccess::_flashOffset(*b)->x, 640);
}

TEST_F(CameraFrontEndTest, ResetWithACameraListedTwiceDestroysItOnce) {
  auto cam = rt::New<GxCamera>();
  cameras().reset(cam);
  cameras().add(cam);  // listed twice: callers should not
  int removed = 0;
  cameras().cameraRemoved->add(counter(removed));
  cameras().reset();
  // The signal is sent once for each list entry, so one camera listed twice gives two signals. The
  // reset must get through the second entry although the camera is already destroyed.
  EXPECT_EQ(removed, 2);
  EXPECT_FALSE(cam->exists);
  ASSERT_EQ(cameras().list.size(), 1u);
  EXPECT_NE(cameras().list[0], cam);
}

TEST_F(CameraFrontEndTest, ReachableByName) {
  rt::Value fe(GxG::cameras);
  EXPECT_EQ(rt::getClassName(rt::getClass(fe)), "gx.system.frontEnds.CameraFrontEnd");
  EXPECT_FALSE(rt::getProperty(fe, "cameraAdded").isNull());
  EXPECT_FALSE(rt::getProperty(fe, "defaults").isNull());
  rt::Value reset = rt::getProperty(fe, "reset");
  // No receiver is passed, so the function read from the property must already be bound to the
  // front end.
  rt::call(reset.as<rt::Function>(), {});
  EXPECT_EQ(cameras().list.size(), 1u);
}

}  // namespace
}  // namespace gxtest

namespace gxtest {
namespace {

TEST_F(CameraFrontEndTest, WorksBeforeThereIsAGameObject) {
  // The global is cleared after SetUp has filled it, so there is no display tree to place sprites
  // in. Adding, removing and resetting must still keep the list right and destroy the cameras they
  // drop.
  gx::GxG::game = nullptr;
  auto a = rt::New<gx::GxCamera>(), b = rt::New<gx::GxCamera>();
  gx::GxG::cameras->reset(a);
  gx::GxG::cameras->add(b);
  gx::GxG::cameras->remove(b);
  EXPECT_FALSE(b->exists);
  gx::GxG::cameras->reset();
  EXPECT_EQ(gx::GxG::cameras->list.size(), 1u);
  EXPECT_FALSE(a->exists);
}

}  // namespace
}  // namespace gxtest
