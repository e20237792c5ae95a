#pragma once
// Shared set-up of the camera tests: the modules booted, a 640 x 360 game at
// 120 updates per second with a window scale of 1, a bare game object with
// its input container for the front end to place cameras in, and a fixed
// random generator.
#include <gtest/gtest.h>

#include "engine/core/game/GxGame.h"
#include "engine/render/GxCamera.h"

namespace gxtest {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // n updates of `elapsed` seconds.
  static void updates(gx::GxCamera& camera, int n, double elapsed);
  // A no-argument callback that counts its calls.
  static rt::Ref<rt::Function> counter(int& calls);

  rt::Ref<gx::GxGame> game;
};

}  // namespace gxtest
