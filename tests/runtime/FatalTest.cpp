/*
 * Checks how a guarded run ends: it returns the callback's own result, or -1 after an error, whose
 * text reaches stderr by default or a handler once one is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/Error.h"
#include "runtime/Fatal.h"

TEST(Fatal, UnhandledErrorShowsErrorAndExitsMinusOne) {
  // The exit runs in a child process, whose status keeps only the low eight bits: -1 becomes 255.
  EXPECT_EXIT(
      {
        int code = rt::runGuarded([]() -> int { throw rt::Error("something broke"); });
        std::exit(code);
      },
      ::testing::ExitedWithCode(255), "Error: something broke");
}

TEST(Fatal, HandlerReceivesCaptionAndText) {
  std::string caption, text;
  rt::setFatalHandler([&](const std::string& c, const std::string& t) { caption = c, text = t; });
  EXPECT_EQ(rt::runGuarded([]() -> int { throw std::runtime_error("bad"); }), -1);
  EXPECT_EQ(caption, "Error");
  EXPECT_EQ(text, "bad");
  // The handler holds references to this test's locals, so it must be removed before they go away.
  rt::setFatalHandler(nullptr);
  EXPECT_EQ(rt::runGuarded([] { return 3; }), 3);
}
