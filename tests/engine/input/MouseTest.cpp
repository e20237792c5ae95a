/*
 * Drives the game's mouse with simulated OS events and checks what it then reports: position,
 * buttons, wheel, cursor, swipes, focus handling and teardown. An event enters through the stage,
 * and inputs() then runs the input managers' update that turns it into the frame's readings, so
 * the order of events and updates is the heart of each scenario. Where only the arithmetic
 * matters, a test writes the raw global position through an access helper and calls
 * updatePositions() itself. Swipes collect in the shared GxG::swipes list, which a full step()
 * empties and inputs() does not.
 */
#include <string>

#include "InputFixture.h"
#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"
#include "tests/engine/input/access/GxMouseAccess.h"
#include "tests/engine/input/access/GxPointerAccess.h"
#include "tests/engine/input/access/GxSwipeAccess.h"

using gx::GxG;
using gxtest::MouseAccess;
using gxtest::PointerAccess;
using gxtest::SwipeAccess;
using S = gx::GxInputStatus;
using T = platform::OsEvent::Type;

namespace gxtest {

// A stand-in sprite group: the group resolver reads its inner group by name.
class FakeSpriteGroup : public gx::GxBasic {
  GX_CLASS(FakeSpriteGroup, gx::GxBasic)
 public:
  rt::Ref<gx::GxGroup> group;
  void construct() {
    gx::GxBasic::construct();
    // The kind is the only sign that this is a sprite group: the class derives from plain GxBasic,
    // so a cast to a group type could not recognise it.
    gxType = KIND_SPRITE_GROUP;
    group = rt::New<gx::GxGroup>();
  }
};
// Registering the field is what makes "group" readable by name; without this entry the resolver
// could not reach the members.
GX_DEFINE_CLASS(FakeSpriteGroup, "test.FakeSpriteGroup") { c.field("group", &FakeSpriteGroup::group); }

namespace {

class MouseTest : public InputTest {
 protected:
  gx::GxMouse& mouse() { return *GxG::mouse; }
  // Button state can change inside this call, before any update: after a MouseLeave the right
  // button already reads as just released.
  void os(T type, double x = 0, double y = 0, uint8_t button = 0) {
    platform::OsEvent e;
    e.type = type, e.x = x, e.y = y, e.button = button;
    stage->onOsEvent(e);
  }
  void wheel(int32_t y, bool flipped = false) {
    platform::OsEvent e;
    e.type = T::MouseWheel, e.wheelY = y, e.flipped = flipped;
    stage->onOsEvent(e);
  }
  // The input managers' update alone (the step would empty GxG.swipes).
  void inputs() { GxG::inputs->update(); }
  // The constructor fixes the initial zoom and set_zoom then changes only the current one, so a
  // row can make the two differ. The height stays 100 because the rows check the x axis alone.
  rt::Ref<gx::GxCamera> camera(double x, int32_t width, double zoom, double initialZoom) {
    auto c = rt::New<gx::GxCamera>(0, 0, width, 100, initialZoom);
    c->x = x;
    c->set_zoom(zoom);
    return c;
  }
};

// Each row is checked twice: first through the getters, which take the camera as an argument and
// keep fractions, then through the integer fields, which updatePositions() fills from GxG::camera.
TEST_F(MouseTest, PointerFormulasPerCamera) {
  struct Row {
    double camX;
    int32_t width;
    double zoom, initialZoom, scrollX;
    int32_t globalX;
    double screen, world;
  };
  // The expected values fit screen = (globalX - camX + width * (zoom - initialZoom) / 2) / zoom,
  // and world = screen + scrollX. First row: (110 - 10 + 400 * 1 / 2) / 2 = 150. The second adds a
  // scroll of 20.25, which moves the world position to 170.25 and leaves the screen position at
  // 150. Where both zooms are equal, the width drops out.
  const Row rows[] = {{10, 400, 2, 1, 0, 110, 150, 150},
                      {10, 400, 2, 1, 20.25, 110, 150, 170.25},
                      {0, 640, 2, 1, 0, 100, 210, 210},
                      {0, 100, 1, 1, 15.5, 37, 37, 52.5},
                      {0, 100, 1, 1, 0, 0, 0, 0}};
  for (const Row& r : rows) {
    auto cam = camera(r.camX, r.width, r.zoom, r.initialZoom);
    cam->scroll->set(r.scrollX, 0);
    PointerAccess::_globalScreenX(mouse()) = r.globalX;
    EXPECT_DOUBLE_EQ(mouse().getScreenPosition(cam)->x, r.screen) << r.globalX;
    EXPECT_DOUBLE_EQ(mouse().getWorldPosition(cam)->x, r.world) << r.globalX;
    // The main camera has to be replaced before updatePositions(), which takes no camera argument
    // and would otherwise use the previous row's.
    GxG::camera = cam;
    mouse().updatePositions();
    EXPECT_EQ(mouse().screenX, rt::toInt32(r.screen));
    // Fractions are cut off here: 170.25 becomes 170 and 52.5 becomes 52.
    EXPECT_EQ(mouse().x, rt::toInt32(r.world));
  }
  // A given point is filled and returned.
  auto p = gx::GxPoint::get();
  EXPECT_EQ(mouse().getScreenPosition(nullptr, p), p);
  // Truncation toward zero: a screen position of -0.5 gives 0, -1.4 gives -1.
  auto cam = camera(0, 100, 2, 2);
  GxG::camera = cam;
  PointerAccess::_globalScreenX(mouse()) = -1;
  mouse().updatePositions();
  EXPECT_EQ(mouse().screenX, 0);
  // -3 / 2 is -1.5, which truncates to -1; rounding down would give -2 and fail.
  PointerAccess::_globalScreenX(mouse()) = -3;
  mouse().updatePositions();
  EXPECT_EQ(mouse().screenX, -1);
}

// x and y are values cached by the last update, while getWorldPosition() computes from the
// camera's present scroll. Between the scroll change and the next update the two therefore
// disagree, 40 against 140.
TEST_F(MouseTest, AMainCameraChangeShowsAfterTheNextUpdateAndScrollAloneIsAMove) {
  auto cam = camera(0, 1280, 1, 1);
  GxG::camera = cam;
  os(T::MouseMove, 40, 30);
  inputs();
  EXPECT_EQ(mouse().x, 40);
  // A second update with no new event clears the moved flag, so the later true can only come from
  // the scroll.
  inputs();
  EXPECT_FALSE(mouse().get_justMoved());
  cam->scroll->set(100, 0);
  EXPECT_EQ(mouse().x, 40);
  EXPECT_EQ(rt::toInt32(mouse().getWorldPosition()->x), 140);
  inputs();
  EXPECT_EQ(mouse().x, 140);
  EXPECT_EQ(mouse().screenX, 40);
  // The flag follows the world position: x went from 40 to 140 although screenX stayed at 40.
  EXPECT_TRUE(mouse().get_justMoved());
}

TEST_F(MouseTest, OverlapsThroughNestedGroupsSkippingMembersThatDoNotExist) {
  auto cam = camera(0, 1280, 1, 1);
  GxG::camera = cam;
  // The pointer at (15, 15) lies inside hit, which covers 10 to 20 on both axes, and well outside
  // miss, which starts at 100.
  PointerAccess::_globalScreenX(mouse()) = 15, PointerAccess::_globalScreenY(mouse()) = 15;
  mouse().updatePositions();
  auto hit = rt::New<gx::GxObject>(10, 10, 10, 10);
  auto miss = rt::New<gx::GxObject>(100, 100, 10, 10);
  auto outer = rt::New<gx::GxGroup>();
  EXPECT_FALSE(mouse().overlaps(outer));
  auto sprites = rt::New<FakeSpriteGroup>();
  // The missing object goes in first, so the search has to carry on past a failed member to find
  // the hit.
  sprites->group->add(miss);
  sprites->group->add(hit);
  // The path to the hit is now two levels deep: outer, then the sprite group's inner group, then
  // the object.
  outer->add(sprites);
  EXPECT_TRUE(mouse().overlaps(outer));
  hit->exists = false;
  EXPECT_FALSE(mouse().overlaps(outer));
  hit->exists = true;
  EXPECT_TRUE(mouse().overlaps(hit, cam));
  EXPECT_FALSE(mouse().overlaps(rt::New<gx::GxBasic>()));  // neither a group nor an object
  EXPECT_FALSE(mouse().overlaps(nullptr));
  EXPECT_EQ(mouse().toString(), "(x: 15 | y: 15)");
}

// With a scale of 2 the OS position (300, 200) becomes the global position (150, 100). The cursor
// container keeps the OS numbers, so it must not be placed from the scaled position.
TEST_F(MouseTest, ScaleModeHalvesTheGlobalPositionAndTheCursorFollowsTheUnscaledOne) {
  GxG::scaleMode->scale->set(2, 2);
  os(T::MouseMove, 300, 200);
  inputs();
  EXPECT_EQ(PointerAccess::_globalScreenX(mouse()), 150);
  EXPECT_EQ(PointerAccess::_globalScreenY(mouse()), 100);
  EXPECT_EQ(mouse().cursorContainer->x, 300);
  EXPECT_EQ(mouse().cursorContainer->y, 200);
}

TEST_F(MouseTest, WheelNotchesLastEventWinsForOneStep) {
  wheel(3);
  wheel(-1);
  // The value is the last event's -1, not the sum 2.
  inputs();
  EXPECT_EQ(mouse().wheel, -1);
  // An update with no wheel event in front of it puts the value back to 0, so one notch is never
  // read in two steps.
  inputs();
  EXPECT_EQ(mouse().wheel, 0);
  wheel(1);
  inputs();
  EXPECT_EQ(mouse().wheel, 1);
  wheel(1, true);  // the system's flipped direction
  inputs();
  EXPECT_EQ(mouse().wheel, -1);
  // Switching off must also drop the -1 left from the previous update, not just ignore the new
  // event.
  mouse().enabled = false;
  wheel(1);
  inputs();
  EXPECT_EQ(mouse().wheel, 0);
}

TEST_F(MouseTest, LeavingTheWindowReleasesRightAndMiddleNotLeft) {
  for (uint8_t b : {platform::OsEvent::Left, platform::OsEvent::Middle, platform::OsEvent::Right})
    os(T::MouseDown, 5, 5, b);
  inputs();
  // The second update takes the buttons from just pressed to pressed, so they are plainly held
  // when the pointer leaves.
  inputs();
  os(T::MouseLeave);
  EXPECT_TRUE(mouse().get_justReleasedRight());
  EXPECT_TRUE(mouse().get_justReleasedMiddle());
  EXPECT_TRUE(mouse().get_pressed());
  EXPECT_FALSE(mouse().get_justReleased());
  mouse().enabled = false;
  // A disabled mouse ignores the release too, so the left button goes on reading as pressed.
  os(T::MouseUp, 5, 5, platform::OsEvent::Left);
  EXPECT_TRUE(mouse().get_pressed());
  // The left button's id is -1 and the right one's is -3, so 0 and -4 lie just outside the range
  // and must give null.
  EXPECT_FALSE(gx::GxMouseButton::getByID(0));
  EXPECT_FALSE(gx::GxMouseButton::getByID(-4));
  EXPECT_EQ(gx::GxMouseButton::getByID(-3), MouseAccess::_rightButton(mouse()));
}

// At most one cursor shows at a time: the engine's when visible and not system, the OS one when
// visible and system. Losing focus hides the engine's and shows the OS one in all four cases, and
// regaining it must bring back both settings.
TEST_F(MouseTest, FocusLostAndRegainedOverTheFourCursorChoices) {
  for (bool visible : {true, false}) {
    for (bool system : {true, false}) {
      std::string what = std::string(visible ? "visible" : "hidden") + (system ? " system" : " engine");
      mouse().set_useSystemCursor(system);
      mouse().set_visible(visible);
      os(T::MouseDown, 1, 1, platform::OsEvent::Left);
      stage->dispatchEvent(rt::New<platform::Event>(platform::Event::DEACTIVATE));
      EXPECT_FALSE(mouse().visible) << what;
      EXPECT_FALSE(mouse().cursorContainer->visible) << what;
      EXPECT_TRUE(GameTest::os().cursorVisible()) << what;
      stage->dispatchEvent(rt::New<platform::Event>(platform::Event::ACTIVATE));
      EXPECT_EQ(mouse().visible, visible) << what;
      EXPECT_EQ(mouse().useSystemCursor, system) << what;
      EXPECT_EQ(mouse().cursorContainer->visible, visible && !system) << what;
      EXPECT_EQ(GameTest::os().cursorVisible(), visible && system) << what;
      // No MouseUp was sent; the focus change itself lets go of the button, which also gives the
      // next round a clean start.
      EXPECT_EQ(MouseAccess::_leftButton(mouse())->current, S::RELEASED) << what;
    }
  }
}

TEST_F(MouseTest, FocusGainWithoutALossKeepsTheChosenVisibility) {
  // The window's first focus gain comes with no loss before it.
  mouse().set_visible(false);
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::ACTIVATE));
  EXPECT_FALSE(mouse().visible);
  EXPECT_FALSE(mouse().cursorContainer->visible);
  // Two losses in a row: the gain restores what the first one saw.
  mouse().set_visible(true);
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::DEACTIVATE));
  // The first loss has already hidden the mouse, so saving the visibility again here would make
  // the gain restore false.
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::DEACTIVATE));
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::ACTIVATE));
  EXPECT_TRUE(mouse().visible);
  EXPECT_TRUE(mouse().cursorContainer->visible);
}

TEST_F(MouseTest, LoadTwiceAndUnloadWhileHidden) {
  mouse().load();
  auto first = MouseAccess::_cursor(mouse());
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->bitmapData);
  EXPECT_EQ(first->bitmapData->get_width(), 24);
  EXPECT_EQ(first->bitmapData->get_height(), 32);
  // The top byte of a 32-bit pixel is its alpha: non-zero at the tip, zero in the transparent
  // top-right corner.
  EXPECT_NE(uint32_t(first->bitmapData->getPixel32(0, 0)) >> 24, 0u);  // the tip is the top-left pixel
  EXPECT_EQ(uint32_t(first->bitmapData->getPixel32(23, 0)) >> 24, 0u);
  mouse().load(rt::Value(), 2.0, -3, 4);
  // Loading again must take the earlier bitmap out of the container, or both cursors would be
  // drawn.
  EXPECT_FALSE(mouse().cursorContainer->contains(first));
  EXPECT_TRUE(mouse().cursorContainer->contains(MouseAccess::_cursor(mouse())));
  EXPECT_EQ(MouseAccess::_cursor(mouse())->scaleX, 2.0);
  EXPECT_EQ(MouseAccess::_cursor(mouse())->x, -3);
  // An unknown asset still leaves a cursor object, only without bitmap data.
  mouse().load(rt::Value("no such asset"));
  EXPECT_FALSE(MouseAccess::_cursor(mouse())->bitmapData);
  mouse().set_visible(false);
  mouse().unload();
  EXPECT_FALSE(MouseAccess::_cursor(mouse()));
  EXPECT_EQ(mouse().cursorContainer->children().size(), 0u);
  mouse().set_visible(true);  // loads the default cursor again
  ASSERT_TRUE(MouseAccess::_cursor(mouse()));
  EXPECT_EQ(MouseAccess::_cursor(mouse())->bitmapData->get_width(), 24);
}

TEST_F(MouseTest, SwipesFromPressAndReleaseSteps) {
  auto cam = camera(0, 1280, 1, 1);
  GxG::camera = cam;
  os(T::MouseMove, 200, 150);
  os(T::MouseDown, 200, 150, platform::OsEvent::Left);
  game->ticks = 2000;
  inputs();
  EXPECT_EQ(mouse().get_justPressedTimeInTicks(), 2000);
  os(T::MouseMove, 200, 90);
  os(T::MouseUp, 200, 90, platform::OsEvent::Left);
  game->ticks = 2750;
  inputs();
  ASSERT_EQ(GxG::swipes.size(), 1u);
  rt::Ref<gx::GxSwipe> swipe = GxG::swipes[0];
  EXPECT_EQ(swipe->ID, -1);
  // (2750 - 2000) / 1000 ticks. The pointer went from y 150 to y 90, hence the distance of 60, and
  // straight up counts as angle 0.
  EXPECT_DOUBLE_EQ(swipe->get_duration(), 0.75);
  EXPECT_EQ(swipe->startPosition->x, 200);
  EXPECT_EQ(swipe->startPosition->y, 150);
  EXPECT_DOUBLE_EQ(swipe->get_distance(), 60);
  EXPECT_DOUBLE_EQ(swipe->get_angle(), 0);
  // The swipe shares the button's point instead of copying it, which is why a later press changes
  // a swipe that someone kept.
  EXPECT_EQ(swipe->startPosition, MouseAccess::_leftButton(mouse())->justPressedPosition);
  step();  // the step empties the list
  EXPECT_TRUE(GxG::swipes.empty());

  // A later press moves the kept swipe's start.
  os(T::MouseMove, 10, 20);
  os(T::MouseDown, 10, 20, platform::OsEvent::Left);
  inputs();
  EXPECT_EQ(swipe->startPosition->x, 10);

  // Down and up in one gap: a tap, seen just pressed by the next update
  // (which records its start and time) and just released by the one after.
  os(T::MouseUp, 10, 20, platform::OsEvent::Left);
  inputs();
  GxG::swipes.clear();
  game->ticks = 3000;
  os(T::MouseDown, 50, 50, platform::OsEvent::Left);
  os(T::MouseUp, 50, 50, platform::OsEvent::Left);
  os(T::MouseDown, 50, 50, platform::OsEvent::Right);
  os(T::MouseUp, 50, 50, platform::OsEvent::Right);
  inputs();
  EXPECT_TRUE(GxG::swipes.empty());
  EXPECT_EQ(mouse().get_justPressedTimeInTicks(), 3000);
  // Moving the clock on before the second update shows that the start time comes from the update
  // that saw the press, 3000, and not from the release.
  game->ticks = 3100;
  inputs();
  ASSERT_EQ(GxG::swipes.size(), 2u);
  EXPECT_EQ(GxG::swipes[0]->startPosition->x, 50);
  EXPECT_EQ(SwipeAccess::_startTimeInTicks(*GxG::swipes[0]), 3000);
  EXPECT_EQ(GxG::swipes[1]->ID, -3);
  EXPECT_EQ(GxG::swipes[1]->startPosition->x, 50);
  EXPECT_EQ(SwipeAccess::_startTimeInTicks(*GxG::swipes[1]), 3000);
  EXPECT_EQ(GxG::swipes[1]->endPosition->x, 50);
  EXPECT_NE(GxG::swipes[0]->toString().find("(ID: -1 | start: "), std::string::npos);
  step();
  EXPECT_TRUE(GxG::swipes.empty());
}

// A click shorter than a frame is kept as a key's tap is. Each script: d
// down, u up, x the mouse's reset, - the mouse switched off, then | an
// update followed by the left button's state it leaves (P just pressed, p
// pressed, R just released, r released).
TEST_F(MouseTest, AClickBetweenTwoUpdatesIsPressedInTheNextAndReleasedInTheOneAfter) {
  struct Case {
    const char* what;
    const char* script;
    size_t swipes;
  };
  // The swipe count equals the number of R letters, since a swipe is recorded when the button
  // turns just released. In "du|Pd|P|pu|R" the second press replaces the first tap's pending
  // release, so five events and updates later only one swipe exists.
  const Case cases[] = {
      {"a tap", "du|P|R|r", 1},
      {"a press held over an update", "d|Pu|R|r", 1},
      {"tapped twice in one gap: one press, still down", "dud|P|pu|R", 1},
      {"tapped and held", "dud|P|p|p", 0},
      {"a tap seen once, then down again: a new press", "du|Pd|P|pu|R", 1},
      {"a tap seen once, then up again: changes nothing", "du|Pu|R|r", 1},
      {"a reset before the tap was seen: up at once, no swipe", "dux|r|r", 0},
      {"a reset after the tap was seen", "du|Px|r|r", 0},
      {"switched off: a click changes nothing", "-du|r|r", 0},
  };
  auto letter = [](int32_t status) {
    switch (status) {
      case S::JUST_PRESSED: return 'P';
      case S::PRESSED: return 'p';
      case S::JUST_RELEASED: return 'R';
      default: return 'r';
    }
  };
  GxG::camera = camera(0, 1280, 1, 1);
  for (const Case& c : cases) {
    // The last case leaves the mouse off, and other cases end with the button down, so every case
    // starts switched on, reset, updated and with no swipes.
    mouse().enabled = true;
    mouse().reset();
    inputs();
    GxG::swipes.clear();
    std::string seen;
    std::string expected;
    for (const char* at = c.script; *at; ++at) {
      switch (*at) {
        case 'd': os(T::MouseDown, 5, 5, platform::OsEvent::Left); break;
        case 'u': os(T::MouseUp, 5, 5, platform::OsEvent::Left); break;
        case 'x': mouse().reset(); break;
        case '-': mouse().enabled = false; break;
        case '|':
          inputs();
          seen += letter(MouseAccess::_leftButton(mouse())->current);
          // This consumes the letter after the bar, so it is not run as an event: "d|Pu|R|r"
          // expects "PRr". A bar must have its letter, since the loop would otherwise run past the
          // end of the string.
          expected += *++at;
          break;
        default: FAIL() << c.what << ": bad script " << c.script;
      }
    }
    EXPECT_EQ(seen, expected) << c.what;
    EXPECT_EQ(GxG::swipes.size(), c.swipes) << c.what;
  }
  mouse().enabled = true;
  GxG::swipes.clear();
}

TEST_F(MouseTest, EmptyingSwipesFreesThemAndTheirEndPoints) {
  // Run under the sanitizer build too: a swipe kept alive by a cycle, or an
  // end point never released, shows as a leak there.
  GxG::camera = camera(0, 1280, 1, 1);
  rt::Ref<gx::GxPoint> start = MouseAccess::_leftButton(mouse())->justPressedPosition;
  // The baseline already counts this test's own reference as well as the button's.
  const int32_t startRefs = start->refCount();
  for (int i = 0; i < 3; ++i) {
    os(T::MouseDown, 10 * i, 5, platform::OsEvent::Left);
    os(T::MouseUp, 10 * i, 5, platform::OsEvent::Left);
    os(T::MouseDown, 10 * i, 5, platform::OsEvent::Right);
    os(T::MouseUp, 10 * i, 5, platform::OsEvent::Right);
    inputs();  // the clicks seen down
    inputs();  // and up: their swipes
  }
  // Three rounds with two buttons each; inputs() lets them pile up.
  ASSERT_EQ(GxG::swipes.size(), 6u);
  rt::Ref<gx::GxSwipe> kept = GxG::swipes[0];
  rt::Ref<gx::GxPoint> end = kept->endPosition;
  EXPECT_EQ(start->refCount(), startRefs + 3);  // the three left-button swipes share it
  step();
  ASSERT_TRUE(GxG::swipes.empty());
  EXPECT_EQ(kept->refCount(), 1);  // only this test holds it
  EXPECT_EQ(start->refCount(), startRefs + 1);
  EXPECT_EQ(end->refCount(), 2);   // this test and the swipe
  kept = nullptr;
  EXPECT_EQ(end->refCount(), 1);   // the freed swipe let go of its end point
  EXPECT_EQ(start->refCount(), startRefs);
}

TEST_F(MouseTest, DestroyRemovesTheListenersAndRecordPlayback) {
  os(T::MouseMove, 7, 8);
  inputs();
  auto rec = mouse().record();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->x, 7);
  // Nothing has changed since the first record, so there is none to give.
  EXPECT_FALSE(mouse().record());
  mouse().playback(rt::New<gx::MouseRecord>(30, 40, S::PRESSED, 2));
  EXPECT_EQ(mouse().x, 30);
  EXPECT_EQ(mouse().wheel, 2);
  EXPECT_TRUE(mouse().get_pressed());
  // This reference keeps the mouse readable after destroy().
  rt::Ref<gx::GxMouse> m = GxG::mouse;
  m->destroy();
  os(T::MouseDown, 1, 1, platform::OsEvent::Left);
  wheel(1);
  EXPECT_FALSE(MouseAccess::_leftButton(*m));
  // Still the 2 from the playback: the wheel event did not arrive.
  EXPECT_EQ(m->wheel, 2);
}

}  // namespace
}  // namespace gxtest
