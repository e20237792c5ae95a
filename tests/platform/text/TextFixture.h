#pragma once
// Text tests run with the bundled DejaVu fonts registered as the default
// font, and capture diagnostic lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Boot.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace gxtest {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetText();
    platform::bootText();
    ASSERT_TRUE(platform::registerBundledFonts());
    rt::setTraceSink([this](std::string_view l) { traces.emplace_back(l); });
  }
  void TearDown() override {
    rt::setTraceSink(nullptr);
    platform::resetText();
  }

  // A field with the default font at a size, colour and text.
  static rt::Ref<platform::TextField> field(const std::string& text, double size = 12, int32_t color = 0xFFFFFF) {
    auto tf = rt::New<platform::TextField>();
    tf->set_defaultTextFormat(rt::New<platform::TextFormat>(std::nullopt, size, color));
    tf->set_text(text);
    return tf;
  }
  static rt::Ref<platform::TextFormat> fmt() { return rt::New<platform::TextFormat>(); }

  std::vector<std::string> traces;
};

// A transparent ARGB image to draw into.
struct Image {
  int32_t width, height;
  std::vector<uint32_t> px;
  Image(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), px(size_t(w) * size_t(h), fill) {}
  platform::PixelSurface surface() { return {px.data(), width, height, width}; }
  uint32_t at(int32_t x, int32_t y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
  // Bounds of the pixels with alpha above the threshold: x0, y0, x1, y1 (exclusive); x0 = -1 when none.
  struct Box {
    int32_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  };
  Box ink(uint32_t minAlpha = 0x80) const {
    Box b;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if ((at(x, y) >> 24) >= minAlpha) {
          if (b.x0 < 0 || x < b.x0) b.x0 = x;
          if (b.y0 < 0) b.y0 = y;
          b.x1 = std::max(b.x1, x + 1);
          b.y1 = y + 1;
        }
    return b;
  }
};

}  // namespace gxtest
