// The editable tree: read from the parser's events, written in nlohmann's
// layout (compact or indented), repeated names, the depth cap.
#include <gtest/gtest.h>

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

TEST(JsonTree, ReadingErrorsGiveTheParsersMessages) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"{", "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing object key - "
            "unexpected end of input; expected string literal"},
      {"[1] x", "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while parsing value - "
                "invalid literal; last read: '1] x'; expected end of input"},
      {"1e400", "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {std::string(513, '[') + std::string(513, ']'), "nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    try {
      (void)JsonTree::parse(c.text);
      ADD_FAILURE() << c.text;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  const std::string deepest = std::string(512, '[') + std::string(512, ']');
  EXPECT_EQ(JsonTree::parse(deepest).dump(), deepest);
}

}  // namespace
