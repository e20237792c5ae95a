// The program-wide trace function: the default writes the diagnostic line,
// another function installed in its place receives every trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Diagnostics.h"
#include "runtime/TraceFunction.h"

namespace {

class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to take it out before lines is destroyed.
    rt::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    rt::setTraceSink(nullptr);
  }
  std::vector<std::string> lines;
};

TEST_F(Trace, DefaultWritesFileLineAndTextWithTheExtraValues) {
  // The check of lines[0] computes this line's number as __LINE__ - 4, so GX_TRACE must stay
  // exactly four lines above it. The second trace passes an array as extra values, which are
  // joined to the value with commas: 3 and {1, "two"} give "3, 1, two".
  GX_TRACE("plain");
  rt::traceValue(rt::Value(3), rt::Value(rt::tracePosition("Thing.cpp", 7, rt::Value(rt::newArray({1, "two"})))));
  rt::traceValue(rt::Value("no extras"), rt::Value(rt::tracePosition("Other.cpp", 9)));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "TraceTest.cpp:" + std::to_string(__LINE__ - 4) + ": plain");
  EXPECT_EQ(lines[1], "Thing.cpp:7: 3, 1, two");
  EXPECT_EQ(lines[2], "Other.cpp:9: no extras");
}

TEST_F(Trace, AnInstalledFunctionReceivesValueAndPositionUntilTheDefaultIsBack) {
  // Kept so that the very same function object can be installed again below.
  const rt::Ref<rt::Function> standard = rt::traceFunction();
  std::vector<std::string> seen;
  rt::setTraceFunction(rt::fn([&](rt::Args a) {
    auto* pos = rt::arg(a, 1).as<rt::Record>();
    seen.push_back(rt::arg(a, 0).toString() + "@" + pos->get("fileName").toString() + ":" +
                   pos->get("lineNumber").toString() + " " + pos->get("customParams").toString());
    return rt::Value();
  }));
  EXPECT_NE(rt::traceFunction().get(), standard.get());
  // The directory is dropped from the position, so "dir/Source.cpp" arrives as "Source.cpp", and
  // without extra values customParams reads as null.
  rt::trace("dir/Source.cpp", 12, "hello");
  // An installed function replaces the default, so nothing reaches the sink.
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "hello@Source.cpp:12 null");

  rt::setTraceFunction(standard);
  EXPECT_EQ(rt::traceFunction().get(), standard.get());
  rt::trace("Source.cpp", 13, "back");
  EXPECT_EQ(lines, std::vector<std::string>{"Source.cpp:13: back"});
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
