// The button's status machine over injected mouse, touch and stage
// "mouseUp" events, and the rest of its contract: label opacity and
// placement, replaced labels, destruction from its own event, atlases.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/GxMouse.h"
#include "engine/render/GxCamera.h"
#include "engine/render/atlas/GxAtlas.h"
#include "runtime/Reflect.h"
#include "tests/engine/ui/ButtonFixture.h"

using gx::GxG;
using gx::GxTypedButton;

namespace gxtest {
namespace {

constexpr double OVER_X = 120, OVER_Y = 110, OFF_X = 600, OFF_Y = 600;

struct Row {
  std::function<void()> before;  // events between the updates
  std::string events;            // fired by them and the update after
  int32_t status;
};

class Button : public ButtonTest {
 protected:
  rt::Ref<GxTypedButton> make() {
    auto b = rt::New<GxTypedButton>(100, 100);
    listen(*b);
    return b;
  }
  void run(GxTypedButton& b, const std::vector<Row>& rows) {
    int i = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE("row " + std::to_string(i++));
      if (r.before) r.before();
      step(b);
      EXPECT_EQ(take(), r.events);
      EXPECT_EQ(b.status, r.status);
    }
  }
  void moveOver() { os(T::MouseMove, OVER_X, OVER_Y); }
  void moveOff() { os(T::MouseMove, OFF_X, OFF_Y); }
  void press(double x = OVER_X, double y = OVER_Y) { os(T::MouseDown, x, y); }
  void release(double x = OVER_X, double y = OVER_Y) { os(T::MouseUp, x, y); }
  static constexpr int32_t N = GxTypedButton::NORMAL, H = GxTypedButton::HIGHLIGHT, P = GxTypedButton::PRESSED;
};

TEST_F(Button, ConstructionAndFirstAnimation) {
  auto b = make();
  EXPECT_EQ(b->get_width(), 80);
  EXPECT_EQ(b->get_height(), 20);
  EXPECT_EQ(b->numFrames, 3);
  EXPECT_EQ(b->scrollFactor->x, 0);
  EXPECT_EQ(b->scrollFactor->y, 0);
  EXPECT_FALSE(b->animation->get_name());
  moveOff();
  step(*b);
  EXPECT_EQ(b->animation->get_name().value_or(""), "normal");
  b->animation->stop();
  b->animation->play(std::string("highlight"));
  step(*b);  // unchanged status: no animation started
  EXPECT_EQ(b->animation->get_name().value_or(""), "highlight");
  moveOver();
  step(*b);
  EXPECT_EQ(b->animation->get_name().value_or(""), "highlight");
  EXPECT_EQ(b->animation->frameIndex, 1);
}

TEST_F(Button, MouseScenarios) {
  struct Scenario {
    const char* name;
    bool swiping;
    double maxMovement;
    std::vector<Row> rows;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Scenario> scenarios = {
      {"click", true, inf,
       {{[&] { moveOver(); }, "over", H},
        {[&] { press(); }, "down", P},
        // The stage listener fires up; the update then highlights again.
        {[&] { release(); }, "up over", H}}},
      {"press, leave, release outside", true, inf,
       {{[&] { moveOver(); press(); }, "down", P},
        {[&] { moveOff(); }, "out", N},
        {[&] { release(OFF_X, OFF_Y); }, "", N}}},
      {"swiping on", true, inf,
       {{[&] { moveOver(); press(); }, "down", P},
        {[&] { moveOff(); }, "out", N},
        {[&] { moveOver(); }, "down", P},
        {[&] { release(); }, "up over", H}}},
      {"swiping off", false, inf,
       {{[&] { moveOver(); press(); }, "down", P},
        {[&] { moveOff(); }, "out", N},
        {[&] { moveOver(); }, "over", H},
        {[&] { release(); }, "up", N},
        {nullptr, "over", H}}},
      {"dragged on while held", true, inf,
       {{[&] { moveOff(); press(OFF_X, OFF_Y); }, "", N},
        {[&] { moveOver(); }, "down", P},
        {[&] { release(); }, "up over", H}}},
      {"moved too far", true, 10,
       {{[&] { moveOver(); press(); }, "down", P},
        {[&] { os(T::MouseMove, OVER_X + 15, OVER_Y); }, "out", N},
        {nullptr, "down", P},
        {[&] { release(OVER_X + 15, OVER_Y); }, "up over", H}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    moveOff();
    step(*make());  // settle the mouse
    auto b = make();
    b->allowSwiping = s.swiping;
    b->maxInputMovement = s.maxMovement;
    step(*b);
    take();
    run(*b, s.rows);
    b->destroy();
    release(OFF_X, OFF_Y);
  }
}

TEST_F(Button, TouchScenarios) {
  moveOff();
  auto b = make();
  step(*b);
  // A touch dragged on while held presses by swiping; lifted, it gives no
  // up: the button goes out once the touch is gone.
  run(*b, {{[&] { touch(T::TouchDown, 1, OFF_X, OFF_Y); }, "", N},
           {[&] { touch(T::TouchMove, 1, OVER_X, OVER_Y); }, "down", P},
           {[&] { touch(T::TouchUp, 1); }, "", P},
           {nullptr, "", P},
           {nullptr, "out", N}});
  // A fresh touch on the button: down, then up on the lift.
  run(*b, {{[&] { touch(T::TouchDown, 2, OVER_X, OVER_Y); }, "down", P},
           {[&] { touch(T::TouchUp, 2); }, "up", N}});
}

TEST_F(Button, InvisibleDisabledAndTwoCameras) {
  moveOff();
  auto b = make();
  step(*b);
  b->visible = false;
  run(*b, {{[&] { moveOver(); press(); }, "", N}});
  b->onDownHandler();
  EXPECT_EQ(take(), "down");
  EXPECT_TRUE(b->get_justPressed());
  release();  // ignored by the invisible button's listener
  EXPECT_EQ(take(), "");
  step(*b);
  step(*b);
  EXPECT_TRUE(b->get_pressed());
  EXPECT_FALSE(b->get_justPressed());
  b->destroy();

  moveOff();
  GxG::mouse->enabled = false;
  auto quiet = make();
  step(*quiet);
  take();
  // Hovering never highlights; a fresh press (a touch: the disabled mouse
  // ignores its buttons) still presses.
  run(*quiet, {{[&] { moveOver(); }, "", N},
               {[&] {
                  moveOff();
                  touch(T::TouchDown, 3, OVER_X, OVER_Y);
                },
                "down", P}});
  touch(T::TouchUp, 3);
  GxG::mouse->enabled = true;
  quiet->destroy();

  moveOff();
  auto twice = make();
  auto list = rt::New<rt::Array>();
  list->items = {rt::Value(GxG::camera), rt::Value(GxG::camera)};
  twice->set_cameras(list);
  step(*twice);
  take();
  run(*twice, {{[&] { moveOver(); press(); }, "down down", P}});
}

TEST_F(Button, EventsThatDestroyTheButton) {
  moveOff();
  auto b = make();
  step(*b);
  GxTypedButton* raw = b.get();
  b->onUp->callback = rt::New<rt::Closure>([raw](rt::Args) {
    raw->destroy();
    return rt::Value();
  });
  b->allowSwiping = false;
  // The up fires from the update (not the listener): with swiping off a
  // return over the button only highlights it.
  moveOver();
  press();
  step(*b);
  moveOff();
  step(*b);
  moveOver();
  step(*b);
  release();
  EXPECT_NO_THROW(step(*b));
  EXPECT_FALSE(b->exists);
  // After destroy a stage release does nothing.
  press();
  EXPECT_NO_THROW(release());

  auto odd = make();
  EXPECT_NO_THROW(rt::setProperty(rt::Value(odd), "status", rt::Value(5)));
  EXPECT_NO_THROW(step(*odd));
  EXPECT_NO_THROW(odd->draw());
}

TEST_F(Button, LabelOpacityAndReplacement) {
  auto b = make();
  auto label = rt::New<gx::GxSprite>();
  b->set_label(label);
  EXPECT_EQ(label->scrollFactor.get(), b->scrollFactor.get());
  b->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(label->alpha, 0.4);
  b->set_status(GxTypedButton::PRESSED);
  EXPECT_DOUBLE_EQ(label->alpha, 0.25);
  b->set_x(10);
  EXPECT_EQ(label->x, 10);
  EXPECT_EQ(label->y, 101);

  auto next = rt::New<gx::GxSprite>(3, 4);
  b->set_label(next);
  EXPECT_TRUE(label->exists);  // not destroyed
  EXPECT_EQ(label->x, 10);     // not moved
  EXPECT_NE(label->scrollFactor.get(), b->scrollFactor.get());
  EXPECT_EQ(next->scrollFactor.get(), b->scrollFactor.get());
  EXPECT_EQ(next->x, 10);
  label->destroy();
  b->scrollFactor->set(0.5, 0.5);  // still the button's own live point
  EXPECT_EQ(next->scrollFactor->x, 0.5);
  auto other = gx::GxPoint::get(7, 7);
  EXPECT_NE(other.get(), b->scrollFactor.get());
  other->put();
  b->destroy();
}

TEST_F(Button, StampOnAtlas) {
  auto b = make();
  auto label = rt::New<gx::GxSprite>();
  label->makeGraphic(30, 8, gx::GxColor::RED, true);
  b->set_label(label);
  auto atlas = rt::New<gx::GxAtlas>("buttons", false, 1, false, gx::GxPoint::get(128, 128),
                                    gx::GxPoint::get(256, 256));
  ASSERT_TRUE(b->stampOnAtlas(atlas));
  EXPECT_EQ(b->graphic->bitmap.get(), atlas->bitmapData.get());
  EXPECT_EQ(label->graphic->bitmap.get(), atlas->bitmapData.get());
  EXPECT_EQ(b->numFrames, 3);
  EXPECT_EQ(b->frameHeight, 20);

  auto full = rt::New<gx::GxAtlas>("tiny", false, 1, false, gx::GxPoint::get(16, 16), gx::GxPoint::get(16, 16));
  EXPECT_FALSE(make()->stampOnAtlas(full));
  atlas->destroy();
  full->destroy();
}

}  // namespace
}  // namespace gxtest
