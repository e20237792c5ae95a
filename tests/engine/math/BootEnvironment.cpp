// The base library's start-up runs once before the tests of this program.
#include <gtest/gtest.h>

#include "engine/util/Boot.h"

namespace {
struct BootEnvironment : ::testing::Environment {
  void SetUp() override { gx::bootBase(); }
  void TearDown() override { gx::resetBase(); }
};
[[maybe_unused]] ::testing::Environment* const kBoot = ::testing::AddGlobalTestEnvironment(new BootEnvironment);
}  // namespace
