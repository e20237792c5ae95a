// The debugger's icon button under injected pointer events, and its text
// fields.
#include <gtest/gtest.h>

#include "engine/core/GxAssets.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/GxSystemButton.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using rt::Value;

// The tests inject pointer events through the helpers and then read the button's alpha, its
// toggled flag and the call counter. The button is a child of the root at a fixed place, so the
// coordinates decide whether an event meets it. Its callback holds a plain pointer to the fixture,
// and each test destroys its buttons before it returns.
class SystemButton : public gxtest::DebugTest {
 protected:
  // A 10 x 10 button at (100, 100) on top of the root, counting its calls.
  rt::Ref<gx::GxSystemButton> makeButton(bool toggleMode = false) {
    auto b = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(10, 10, true, int32_t(0xFF808080u)),
                                         rt::fn([this](rt::Args) {
                                           ++calls;
                                           return Value();
                                         }),
                                         toggleMode);
    b->x = b->y = 100;
    root().addChild(b);
    return b;
  }
  // The move comes first, so the pointer already rests on the target when the press arrives and
  // any hover dimming has been applied.
  void clickAt(double x, double y) {
    move(x, y);
    press(x, y);
    release(x, y);
  }
  int32_t calls = 0;
};

// The button spans 100 to 110 on both axes, so 105 falls inside it. 300 lies outside it and also
// outside the second button that a later test shifts to x = 200.
constexpr double kOver = 105, kAway = 300;

TEST_F(SystemButton, HoverDimsByAFifth) {
  auto b = makeButton();
  move(kOver, kOver);
  EXPECT_NEAR(b->alpha, 0.8, 1e-12);
  move(kAway, kAway);
  EXPECT_NEAR(b->alpha, 1.0, 1e-12);
  b->destroy();
}

TEST_F(SystemButton, ToggleModeShowsTheToggledStateThenHoverLiftsIt) {
  auto b = makeButton(true);
  EXPECT_EQ(b->alpha, 1.0) << "the constructor sets no opacity";
  clickAt(kOver, kOver);
  EXPECT_TRUE(b->toggled);
  // The toggled opacity replaces the hover one: the move dimmed 1.0 to 0.8, then the click set
  // 0.3.
  EXPECT_NEAR(b->alpha, 0.3, 1e-12);
  EXPECT_EQ(calls, 1);
  move(kAway, kAway);
  // Leaving gives back the fifth that hovering takes, so 0.3 becomes 0.5 and not 1.0.
  EXPECT_NEAR(b->alpha, 0.5, 1e-12);
  // Outside toggle mode toggled flips without any change of opacity.
  auto plain = makeButton(false);
  // makeButton puts both buttons at (100, 100). The shift gives this one the span 200 to 210, so
  // the click at 205 misses the first.
  plain->x = 200;
  clickAt(205, 105);
  EXPECT_TRUE(plain->toggled);
  move(kAway, kAway);
  EXPECT_NEAR(plain->alpha, 1.0, 1e-12);
  b->destroy();
  plain->destroy();
}

TEST_F(SystemButton, DisabledKeepsItsOpacityAndCallsNothing) {
  auto b = makeButton(true);
  b->enabled = false;
  clickAt(kOver, kOver);
  EXPECT_EQ(b->alpha, 1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(b->toggled);
  // Disabling blocks pointer input only; the setter still changes the state and the opacity.
  b->set_toggled(true);
  EXPECT_NEAR(b->alpha, 0.3, 1e-12);
  b->destroy();
}

TEST_F(SystemButton, OnlyAReleaseOverTheButtonEndsAnOutstandingPress) {
  auto b = makeButton();
  move(kOver, kOver);
  release(kOver, kOver);
  EXPECT_EQ(calls, 0) << "no press to end";
  press(kOver, kOver);
  // A release elsewhere neither calls back nor forgets the press, which stays outstanding.
  release(kAway, kAway);
  EXPECT_EQ(calls, 0);
  press(kAway, kAway);
  // This release ends the press made over the button earlier; the press at kAway did not cancel
  // it.
  release(kOver, kOver);
  EXPECT_EQ(calls, 1);
  // The press has been used up, so a second release in the same place adds no call.
  release(kOver, kOver);
  EXPECT_EQ(calls, 1);
  b->destroy();
}

TEST_F(SystemButton, ADestroyedButtonIgnoresLateEvents) {
  auto b = makeButton(true);
  b->destroy();
  clickAt(kOver, kOver);
  move(kAway, kAway);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(b->alpha, 1.0);
  EXPECT_EQ(b->upHandler, nullptr);
  EXPECT_EQ(b->get_numChildren(), 1) << "the picture stays a child";
  // By name, toggled runs its setter in accessor mode only.
  auto t = makeButton(true);
  rt::setField(Value(t), "toggled", true);
  EXPECT_EQ(t->alpha, 1.0);
  rt::setProperty(Value(t), "toggled", true);
  EXPECT_NEAR(t->alpha, 0.3, 1e-12);
  t->destroy();
}

TEST_F(SystemButton, TextFieldsTakeTheDebuggerFontAndTheColoursAlphaByte) {
  auto tf = gx::DebuggerUtil::createTextField();
  EXPECT_EQ(tf->x, 0);
  EXPECT_EQ(tf->y, 0);
  EXPECT_EQ(tf->alpha, 1.0);
  EXPECT_FALSE(tf->multiline);
  EXPECT_FALSE(tf->get_wordWrap());
  EXPECT_TRUE(tf->get_embedFonts());
  EXPECT_FALSE(tf->selectable);
  EXPECT_EQ(tf->get_autoSize(), platform::TextFieldAutoSize::LEFT);
  auto format = tf->get_defaultTextFormat();
  EXPECT_EQ(format->font, gx::GxAssets::FONT_DEBUGGER);
  EXPECT_EQ(format->size, 12.0);
  EXPECT_EQ(format->color, 0xFFFFFF);
  EXPECT_FALSE(format->bold.value_or(false));

  struct Row {
    uint32_t color;
    double alpha;
    int32_t rgb;
  };
  for (const Row& r : {Row{0x80123456u, 128.0 / 255, 0x123456}, Row{0x00FFFFFFu, 0.0, 0xFFFFFF},
                       Row{0xFF000000u, 1.0, 0}}) {
    // The top byte becomes the opacity and the low 24 bits the text colour: 0x80123456 gives 128 /
    // 255, about 0.502, and 0x123456. A zero top byte therefore makes the field fully transparent.
    auto f = gx::DebuggerUtil::createTextField(3, 4, r.color, 20);
    EXPECT_DOUBLE_EQ(f->alpha, r.alpha) << std::hex << r.color;
    EXPECT_EQ(f->get_defaultTextFormat()->color, r.rgb) << std::hex << r.color;
    EXPECT_EQ(f->get_defaultTextFormat()->size, 20.0);
    EXPECT_EQ(f->x, 3);
  }
  // By name the colour is its int32 bit pattern.
  const Value made = rt::call(rt::getStatic(rt::resolveClass("gx.system.debug.DebuggerUtil"), "createTextField"),
                              {1, 2, int32_t(0x80FF0000u)});
  // An assertion that stops the test, since the next line dereferences the result.
  ASSERT_NE(made.as<platform::TextField>(), nullptr);
  EXPECT_DOUBLE_EQ(made.as<platform::TextField>()->alpha, 128.0 / 255);
  EXPECT_EQ(gx::DebuggerUtil::fixSize(nullptr), nullptr);
  auto bitmap = rt::New<platform::BitmapData>(3, 3);
  // The comparison is of references: the same bitmap must come back, not an equal copy.
  EXPECT_EQ(gx::DebuggerUtil::fixSize(bitmap), bitmap);
}

}  // namespace
