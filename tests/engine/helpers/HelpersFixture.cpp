/*
 * Stacks tweens, add-ons and helpers on the render fixture, booting them after it and resetting
 * them before it is torn down. Each test gets its own tween manager, installed as the global one.
 */
#include "tests/engine/helpers/HelpersFixture.h"

#include "engine/addons/Boot.h"
#include "engine/helpers/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTween.h"

namespace gxtest {

void HelpersTest::SetUp() {
  RenderTest::SetUp();
  gx::bootTweens();
  gx::bootAddons();
  gx::bootHelpers();
  gx::resetHelpers();
  tweens = rt::New<gx::GxTweenManager>();
  gx::GxTween::globalManager = tweens;
}

void HelpersTest::TearDown() {
  tweens->destroy();
  tweens = nullptr;
  gx::resetTweens();
  gx::resetAddons();
  gx::resetHelpers();
  RenderTest::TearDown();
}

rt::Ref<gx::GxSprite> HelpersTest::spriteOf(int32_t w, int32_t h, uint32_t argb, double x, double y) {
  auto s = rt::New<gx::GxSprite>(x, y);
  // The last argument asks for a unique bitmap, so painting one sprite leaves equal ones alone.
  s->makeGraphic(w, h, gx::GxColor(int32_t(argb)), true);
  return s;
}

}  // namespace gxtest
