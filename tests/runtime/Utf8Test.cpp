/*
 * Pins the UTF-8 helpers: positions count code points rather than bytes, malformed input is
 * counted and replaced predictably, and lower casing touches ASCII letters alone.
 */
#include <gtest/gtest.h>

#include "runtime/TextCase.h"
#include "runtime/Utf8.h"

namespace u = rt::utf8;

TEST(Utf8, LengthAndIndexCountCodePoints) {
  std::string s = "a\xF0\x9F\x98\x80" "b";  // a, U+1F600, b
  EXPECT_EQ(u::length(s), 3u);
  EXPECT_EQ(u::codeAt(s, 1), char32_t(0x1F600));
  EXPECT_EQ(u::codeAt(s, 3), std::nullopt);
  // The end is exclusive and clamped: 1 to 3 takes the emoji and "b", while an end of 10 stops at
  // the length, 3.
  EXPECT_EQ(u::slice(s, 1, 3), "\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(u::slice(s, 2, 10), "b");
  EXPECT_EQ(u::slice(s, 5, 10), "");
  EXPECT_EQ(u::length("Привет мир"), 10u);
}

TEST(Utf8, MalformedBytesCountOnceAndNeverOverrun) {
  const std::string rows[] = {"\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "a\x80z"};
  // A bad sequence counts one per byte, so the truncated E2 82 gives 2 and the surrogate ED A0 80
  // gives 3; sanitize keeps these counts.
  const size_t lengths[] = {1, 1, 2, 3, 2, 3, 3};
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(u::length(rows[i]), lengths[i]) << i;
    EXPECT_FALSE(u::isValid(rows[i]));
    std::string clean = u::sanitize(rows[i]);
    EXPECT_TRUE(u::isValid(clean));
    EXPECT_EQ(u::length(clean), lengths[i]);
  }
  EXPECT_EQ(u::codeAt("\xFF", 0), char32_t(0xFFFD));
}

TEST(Utf8, AppendRejectsInvalidCodePoints) {
  EXPECT_EQ(u::fromCodePoint(65), "A");
  EXPECT_EQ(u::fromCodePoint(0x1F600), "\xF0\x9F\x98\x80");
  // Surrogates and values above 0x10FFFF become U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(u::fromCodePoint(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(u::fromCodePoint(0x110000), "\xEF\xBF\xBD");
  EXPECT_TRUE(u::isValid("\xEF\xBF\xBD"));
}

TEST(Utf8, LowerCasingChangesOnlyAsciiLetters) {
  EXPECT_EQ(rt::toLowerCase("Dad-Battle WEEK2"), "dad-battle week2");
  // Other bytes, valid sequences or not, stay as they were.
  const std::string mixed = "\xC3\x89T\xC3\xA9\xFFZ";
  EXPECT_EQ(rt::toLowerCase(mixed), "\xC3\x89t\xC3\xA9\xFFz");
}
