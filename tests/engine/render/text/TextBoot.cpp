// The modules a text sprite stands on, booted once for the whole program.
#include <gtest/gtest.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/text/Boot.h"

namespace {
// Boots the platform modules and then the engine modules that stand on them before the first test,
// and resets modules in the reverse order after the last.
struct TextBootEnvironment : ::testing::Environment {
  void SetUp() override {
    platform::bootGeom();
    platform::bootBitmap();
    platform::bootText();
    ASSERT_TRUE(platform::registerBundledFonts());
    gx::bootBase();
    gx::bootGraphics();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
  }
  void TearDown() override {
    gx::resetRender();
    gx::resetFacade();
    gx::resetGraphics();
    gx::resetBase();
    platform::resetText();
  }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership and deletes it.
[[maybe_unused]] ::testing::Environment* const kBoot = ::testing::AddGlobalTestEnvironment(new TextBootEnvironment);
}  // namespace
