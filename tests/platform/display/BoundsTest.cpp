#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/display/Bounds.h"

using namespace platform;

namespace {

// Kept out of the optimiser's reach so the library really answers.
double viaLibraryMin(double a, double b) {
  volatile double x = a, y = b;
  return std::fmin(x, y);
}
double viaLibraryMax(double a, double b) {
  volatile double x = a, y = b;
  return std::fmax(x, y);
}

}  // namespace

// The inline answers are the library's to the bit, signed zeros and NaNs
// included, so widths read the same as before.
TEST(DisplayBounds, MinAndMaxMatchTheLibraryBitForBit) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, -0.0, 1.0, -1.0, 2.5, -1e300, 1e-310, inf, -inf, nan, -nan};
  for (double a : values)
    for (double b : values) {
      SCOPED_TRACE(testing::Message() << a << " vs " << b << (std::signbit(a) ? " (a neg)" : "")
                                      << (std::signbit(b) ? " (b neg)" : ""));
      EXPECT_EQ(std::bit_cast<uint64_t>(boundsMin(a, b)), std::bit_cast<uint64_t>(viaLibraryMin(a, b)));
      EXPECT_EQ(std::bit_cast<uint64_t>(boundsMax(a, b)), std::bit_cast<uint64_t>(viaLibraryMax(a, b)));
    }
}
