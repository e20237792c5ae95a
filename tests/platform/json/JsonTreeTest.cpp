// The editable tree: read from the parser's events, written in nlohmann's
// layout (compact or indented), repeated names, the depth cap.
#include <gtest/gtest.h>

#include "platform/json/JsonReader.h"
#include "platform/json/JsonTree.h"

namespace {

using platform::JsonTree;

TEST(JsonTree, WritesEveryKindCompactAndIndented) {
  const JsonTree doc =
      JsonTree::parse(R"({"a":[1,-2,2.0,1e300,18446744073709551615,true,null,"\u00e9\n"],"b":{},"c":[],"d":{"e":{"f":[[]]}}})");
  EXPECT_EQ(doc.dump(), R"({"a":[1,-2,2.0,1e+300,18446744073709551615,true,null,"é\n"],"b":{},"c":[],"d":{"e":{"f":[[]]}}})");
  EXPECT_EQ(JsonTree::parse(R"({"a":[1,{}],"b":{"c":[]}})").dump(2),
            "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": {\n    \"c\": []\n  }\n}");
  EXPECT_EQ(JsonTree::parse(R"([{"a":1}])").dump(1, true), "[\n\t{\n\t\t\"a\": 1\n\t}\n]");
  EXPECT_EQ(JsonTree::parse(R"({"a":[1]})").dump(0), "{\n\"a\": [\n1\n]\n}");
}

// Small objects search their names, wide ones an index: both keep a repeated
// name in its first place with its last value.
TEST(JsonTree, ARepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
  EXPECT_EQ(JsonTree::parse(R"({"a":1,"b":2,"a":[3]})").dump(), R"({"a":[3],"b":2})");
  std::string wide = "{", expected = "{";
  for (int i = 0; i < 40; ++i) {
    wide += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    expected += std::string(i ? "," : "") + "\"m" + std::to_string(i) + "\":" + (i == 3 || i == 30 ? "-1" : std::to_string(i));
  }
  wide += R"("m3":{"x":1},"m30":-1,"m3":-1})";
  EXPECT_EQ(JsonTree::parse(wide).dump(), expected + "}");
}

TEST(JsonTree, ReadingErrorsTakeTheOneFormOfTheReader) {
  // One form for every JSON reader of the program: the line, the column in
  // code points, the parser's reason in valid UTF-8.
  const std::string texts[] = {
      "{",
      "[1] x",
      "1e400",
      "[1,\n \"\xC3\xA9\xC3\xA9\", x]",
      "{\"a\": \"\xFF\"}",
      "{\"\xC3\xA9\": \xFF}",
      std::string("123\0", 4),
      std::string("[1]\0xyz", 7),
  };
  for (const std::string& text : texts) {
    const std::string expected = platform::JsonReader::read(text).error;
    ASSERT_TRUE(expected.starts_with("invalid JSON at line ")) << expected;
    try {
      (void)JsonTree::parse(text);
      ADD_FAILURE() << text;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
  try {
    (void)JsonTree::parse(std::string(513, '[') + std::string(513, ']'));
    ADD_FAILURE() << "513 levels read";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "invalid JSON at line 1, column 513 (nesting deeper than 512 levels)");
  }
  const std::string deepest = std::string(512, '[') + std::string(512, ']');
  EXPECT_EQ(JsonTree::parse(deepest).dump(), deepest);
}

}  // namespace
