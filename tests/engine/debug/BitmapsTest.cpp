// The embedded debugger bitmaps: the image gives the size, every
// construction decodes its own copy, a missing resource gives 0 x 0, and
// creation by reflection matches the constructor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/debug/DebuggerBitmaps.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using rt::Value;

class Bitmaps : public gxtest::DebugTest {};

// Copies the pixels out, so the result can be compared by value and outlives the bitmap. It reads
// width x height values in one run, and a 0 x 0 bitmap gives an empty list. The sizes are widened
// before they are multiplied.
std::vector<uint32_t> pixelsOf(const platform::BitmapData& b) {
  return std::vector<uint32_t>(b.pixels(), b.pixels() + size_t(b.get_width()) * size_t(b.get_height()));
}

TEST_F(Bitmaps, TheImageGivesTheSizeWhateverTheArguments) {
  struct Row {
    const char* cls;
    int32_t width, height;
  };
  // Every class of the family, so a resource row pointing at the wrong file shows.
  const std::vector<Row> rows = {
      {"gx.system.debug.GraphicArrowLeft", 11, 11},
      {"gx.system.debug.GraphicArrowRight", 11, 11},
      {"gx.system.debug.GraphicBitmapLog", 11, 11},
      {"gx.system.debug.GraphicCloseButton", 8, 8},
      {"gx.system.debug.GraphicConsole", 11, 11},
      {"gx.system.debug.interaction.tools.GraphicCursorCross", 11, 11},
      {"gx.system.debug._GxDebugger.GraphicDrawDebug", 11, 11},
      {"gx.system.debug.interaction.tools._Eraser.GraphicEraserTool", 11, 11},
      {"gx.system.debug._GxDebugger.GraphicGx", 12, 12},
      {"gx.system.debug.GraphicInteractive", 11, 11},
      {"gx.system.debug.GraphicLog", 11, 11},
      {"gx.system.debug.stats._Stats.GraphicMaximizeButton", 10, 10},
      {"gx.system.debug.stats._Stats.GraphicMinimizeButton", 10, 10},
      {"gx.system.debug.interaction.tools._Mover.GraphicMoverTool", 11, 11},
      {"gx.system.debug.GraphicStats", 11, 11},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault", 11, 11},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", 10, 10},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", 10, 10},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY", 10, 10},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", 10, 10},
      {"gx.system.debug.interaction.tools._Transform.GraphicTransformTool", 11, 11},
      {"gx.system.debug.GraphicWatch", 11, 11},
      {"gx.system.debug._Window.GraphicWindowHandle", 10, 10},
  };
  // Zero, oversized, negative and opaque-with-a-fill arguments: none of them may affect the size
  // of the decoded image.
  const std::vector<std::vector<Value>> argumentLists = {{0, 0}, {300, -4}, {1, 1, false, int32_t(0xFF00FF00u)}};
  for (const Row& r : rows) {
    // Looking the class up by name also checks that it is registered; an unknown name stops the
    // test here, before the static read below.
    const Value cls = rt::resolveClass(r.cls);
    ASSERT_TRUE(cls.isObject()) << r.cls;
    std::string id = std::string("__ASSET__:bitmap_") + r.cls;
    // The resource name is the class name with dots turned into underscores:
    // gx.system.debug.GraphicLog gives __ASSET__:bitmap_gx_system_debug_GraphicLog. The prefix has
    // no dots, so replacing over the whole string is harmless.
    std::replace(id.begin(), id.end(), '.', '_');
    EXPECT_EQ(rt::getStatic(cls, "resourceName"), Value(id));
    for (const auto& args : argumentLists) {
      const Value made = rt::createInstance(cls, args);
      auto* b = made.as<platform::BitmapData>();
      ASSERT_NE(b, nullptr) << r.cls;
      EXPECT_EQ(b->get_width(), r.width) << r.cls;
      EXPECT_EQ(b->get_height(), r.height) << r.cls;
    }
  }
  // The same rule holds when the class is constructed directly and not through reflection.
  EXPECT_EQ(rt::New<gx::GraphicCloseButton>(999, 999)->get_width(), 8);
}

TEST_F(Bitmaps, TwoInstancesAreIndependentWithEqualPixels) {
  auto a = rt::New<gx::GraphicWindowHandle>(0, 0);
  auto b = rt::New<gx::GraphicWindowHandle>(0, 0);
  // Two bitmaps without pixels would also compare equal, so the test first makes sure there is
  // something to compare.
  ASSERT_TRUE(a->hasPixels());
  EXPECT_EQ(pixelsOf(*a), pixelsOf(*b));
  EXPECT_NE(a->pixels(), b->pixels());
  const uint32_t before = uint32_t(b->getPixel32(0, 0));
  // Flipping every bit gives a value that differs from the old one whatever the image holds, so a
  // shared buffer would show up in b.
  a->setPixel32(0, 0, int32_t(before ^ 0xFFFFFFFFu));
  EXPECT_EQ(uint32_t(b->getPixel32(0, 0)), before);
}

TEST_F(Bitmaps, AnUnknownResourceNameGivesAnEmptyBitmap) {
  const Value cls = rt::resolveClass("gx.system.debug.GraphicConsole");
  const Value original = rt::getStatic(cls, "resourceName");
  EXPECT_EQ(original, Value("__ASSET__:bitmap_gx_system_debug_GraphicConsole"));
  // The name is a static of the class, so this changes every GraphicConsole made until it is put
  // back. The checks before the restore are EXPECT and not ASSERT: a failed one must not leave the
  // test early and spoil the class for later tests.
  rt::setStatic(cls, "resourceName", Value("__ASSET__:no_such_image"));
  auto empty = rt::New<gx::GraphicConsole>(11, 11);
  EXPECT_EQ(empty->get_width(), 0);
  EXPECT_EQ(empty->get_height(), 0);
  EXPECT_FALSE(empty->hasPixels());
  rt::setStatic(cls, "resourceName", original);
  // The name is read at each construction, so the image is back as soon as the name is, with no
  // trace of the failed load.
  EXPECT_EQ(rt::New<gx::GraphicConsole>(0, 0)->get_width(), 11);
}

TEST_F(Bitmaps, ReflectionWithNoArgumentsMatchesTheConstructorsDefaults) {
  const Value cls = rt::resolveClass("gx.system.debug.interaction.tools._Mover.GraphicMoverTool");
  // An empty argument list leaves each parameter to its default, which must agree with the
  // defaults the C++ constructor uses just below.
  const Value made = rt::createInstance(cls, {});
  auto* byName = made.as<platform::BitmapData>();
  auto direct = rt::New<gx::GraphicMoverTool>();
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->get_width(), direct->get_width());
  EXPECT_EQ(byName->get_transparent(), direct->get_transparent());
  // Together with the comparison above, this pins the default to transparent for both ways of
  // creation.
  EXPECT_TRUE(direct->get_transparent());
  EXPECT_EQ(pixelsOf(*byName), pixelsOf(*direct));
  // An empty instance is allocated without running the constructor, so no image is decoded and the
  // width stays 0.
  const Value emptyValue = rt::createEmptyInstance(cls);
  auto* empty = emptyValue.as<platform::BitmapData>();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->get_width(), 0);
}

}  // namespace
