// GL and OpenAL objects belong to the thread that opened the context or the
// device: debug and sanitizer builds stop a call from any other thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/app/OwnerThread.h"

namespace {

TEST(OwnerThreadTest, TheOwnerPassesAndAnotherThreadIsStoppedWithTheCallNamed) {
  const platform::OwnerThread owner;
  owner.check("on the owner");  // returns
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([&] { owner.check("Texture upload"); }).join(),
               "Texture upload called off the thread that owns it");
#endif
}

TEST(OwnerThreadTest, AnOwnerMadeOnAWorkerBelongsToThatWorker) {
  // The thread that opens the context owns it, not the one that made the
  // record first.
  platform::OwnerThread owner;
  std::thread([&] { owner = platform::OwnerThread(); }).join();
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(owner.check("Swap"), "Swap called off the thread that owns it");
#endif
}

}  // namespace
