#pragma once
// Test support for animations: sprites over a small graphic cut into named
// frames, and recorders for the controller's two callbacks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxSprite.h"

namespace gxtest {

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A collection of 4 x 4 frames with these names, in this order, on a
  // graphic of its own.
  rt::Ref<gx::GxFramesCollection> collection(const std::vector<std::string>& names);
  // Frames named f0, f1, ...
  rt::Ref<gx::GxFramesCollection> collection(int32_t count);
  rt::Ref<gx::GxSprite> sprite(const std::vector<std::string>& names);
  rt::Ref<gx::GxSprite> sprite(int32_t count);

  // Records the finish callback's names and the frame callback's triples.
  void record(gx::GxAnimationController& c);
  // The position of the sprite's shown frame in its collection, -1 for none.
  static int32_t shown(const gx::GxSprite& s);
  static std::vector<int32_t> ints(const rt::Ref<rt::Array>& a);
  static rt::Ref<rt::Array> list(std::initializer_list<int32_t> v);

  struct FrameCall {
    std::optional<std::string> name;
    int32_t frameNumber, frameIndex;
  };
  std::vector<std::optional<std::string>> finishes;
  std::vector<FrameCall> frameCalls;
};

}  // namespace gxtest
