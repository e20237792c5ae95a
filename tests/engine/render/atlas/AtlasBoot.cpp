// The modules an atlas and a text sprite stand on, booted once for the whole
// program (the text tests need the bundled fonts).
#include <gtest/gtest.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/text/Boot.h"

namespace {
struct AtlasBootEnvironment : ::testing::Environment {
  void SetUp() override {
    platform::bootGeom();
    platform::bootBitmap();
    platform::bootDisplay();
    platform::bootAssets();
    platform::bootText();
    ASSERT_TRUE(platform::registerBundledFonts());
  }
  void TearDown() override { platform::resetText(); }
};
[[maybe_unused]] ::testing::Environment* const kBoot = ::testing::AddGlobalTestEnvironment(new AtlasBootEnvironment);
}  // namespace
