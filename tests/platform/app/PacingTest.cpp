/*
 * Drives a headless application on its manual clock and compares the times at which frames woke,
 * in milliseconds, with the expected deadlines. The second argument of runFrames is the time each
 * frame's work takes. The recorded wake-ups pile up until they are cleared, so a later expected
 * list also holds the earlier frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Application.h"

using namespace platform;

namespace {

rt::Ref<Application> headlessApp() {
  auto app = Application::createHeadless();
  app->createWindow(WindowAttributes{});
  return app;
}

void expectWakeUps(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << "wake-up " << i;
}

}  // namespace

TEST(Pacing, DeadlinesStepByThePeriodWithoutDrift) {
  auto app = headlessApp();
  app->runFrames(3);
  expectWakeUps(app->manualClock()->wakeUps(), {16.67, 33.33, 50});
  // Frames that take a little time still wake on the same grid.
  app->manualClock()->clearWakeUps();
  app->runFrames(2, 5);
  expectWakeUps(app->manualClock()->wakeUps(), {66.67, 83.33});
}

TEST(Pacing, AFrameOverAPeriodLateReAnchorsWithoutABurst) {
  auto app = headlessApp();
  app->runFrames(3);
  app->runFrames(1, 100);  // starts at 50, ends at 150: its deadline (66.67) is long past
  // The overrun frame adds no wake-up of its own. The grid restarts at 150, so the next deadline
  // is 150 + 16.67.
  app->runFrames(2);
  expectWakeUps(app->manualClock()->wakeUps(), {16.67, 33.33, 50, 166.67, 183.33});
}

TEST(Pacing, BadRatesKeepTheRateAndRepeatingTheRateChangesNothing) {
  auto app = headlessApp();
  app->runFrames(1);
  for (double bad : {0.0, -5.0, std::nan("")}) app->set_frameRate(bad);
  app->set_frameRate(60);
  app->runFrames(1);
  // The new period counts from the last deadline: 33.33 + 33.33 = 66.67.
  app->set_frameRate(30);
  app->runFrames(1);
  expectWakeUps(app->manualClock()->wakeUps(), {16.67, 33.33, 66.67});
}

TEST(Pacing, WindowAttributesMaySetTheRate) {
  auto app = Application::createHeadless();
  WindowAttributes a;
  a.frameRate = 120;
  app->createWindow(a);
  EXPECT_EQ(app->get_frameRate(), 120);
}
