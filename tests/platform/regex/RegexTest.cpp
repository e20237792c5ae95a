/*
 * Checks that the regex wrapper reports captures, offsets and failures as values or rt::Error.
 */
#include <gtest/gtest.h>

#include "platform/regex/Regex.h"
#include "runtime/Error.h"

using platform::Regex;

TEST(Regex, GroupsCaseAndUnsetGroups) {
  Regex r("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
  auto m = r.match("#ff00Aa");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(1), "#");
  EXPECT_EQ(m->group(2), "ff00Aa");
  // Three digits do not make the three or four pairs required.
  EXPECT_FALSE(r.test("#F00"));
  Regex opt("a(b)?(c)");
  auto o = opt.match("xac");
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->group(1));  // took no part in the match
  EXPECT_EQ(o->group(2), "c");
  EXPECT_EQ(o->start(), 1u);
  EXPECT_FALSE(o->group(9));
}

TEST(Regex, InvalidInputIsReportedNotFatal) {
  EXPECT_THROW(Regex("(unclosed"), rt::Error);
  EXPECT_THROW(Regex("a", "q"), rt::Error);
  Regex r("b+");
  // The literal is split because \xFEbb would be read as one hex escape.
  auto m = r.match(std::string_view("a\xFF\xFE" "bb", 5));  // invalid UTF-8 before the match
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(0), "bb");
}
