#pragma once
// A headless application with its stage, and a box with content for the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/HeadlessBackend.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"

namespace gxtest {

class Box : public platform::Sprite {
  GX_CLASS(Box, platform::Sprite)
 public:
  double w = 0, h = 0;
  void construct(double w0 = 0, double h0 = 0, std::string name0 = "") {
    Sprite::construct();
    w = w0, h = h0, name = std::move(name0);
  }
  bool contentBounds(platform::Bounds& out) const override {
    if (w <= 0 || h <= 0) return false;
    out.add(0, 0);
    out.add(w, h);
    return true;
  }
};

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  platform::HeadlessBackend& os() { return *app->headless(); }
  // A listener that appends text to log.
  rt::Ref<rt::Function> logger(std::string text);

  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  rt::Ref<platform::Sprite> root;
  std::vector<std::string> log;
};

rt::Ref<Box> box(double x, double y, double w, double h, std::string name);

}  // namespace gxtest
