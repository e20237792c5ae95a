#include <gtest/gtest.h>

#include <string>

#include "platform/json/Boot.h"
#include "platform/json/JsonReader.h"
#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace {

using platform::JsonReader;
using rt::Value;

Value read(const std::string& text) {
  JsonReader::Result r = JsonReader::read(text);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.value;
}

TEST(JsonReader, NumbersKeepTheirKind) {
  Value v = read("[150, 1234.5, 2.0, -0, 2147483647, 2147483648, -2147483649, 18446744073709551615, 1e2, 300.0]");
  auto* a = v.as<rt::Array>();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->length(), 10);
  EXPECT_TRUE(a->get(0).isInt());
  EXPECT_EQ(a->get(0).asInt(), 150);
  EXPECT_TRUE(a->get(1).isFloat());
  EXPECT_EQ(a->get(1).asFloat(), 1234.5);
  // The runtime's small-integer rule: an integral double below 256 is an int.
  EXPECT_TRUE(a->get(2).isInt());
  EXPECT_TRUE(a->get(3).isInt());
  EXPECT_EQ(a->get(4).asInt(), 2147483647);
  // Integers outside int32 become doubles, never wrapped.
  EXPECT_TRUE(a->get(5).isFloat());
  EXPECT_EQ(a->get(5).asFloat(), 2147483648.0);
  EXPECT_EQ(a->get(6).asFloat(), -2147483649.0);
  EXPECT_EQ(a->get(7).asFloat(), 18446744073709551615.0);
  EXPECT_TRUE(a->get(8).isInt());    // 100 written with an exponent
  EXPECT_TRUE(a->get(9).isFloat());  // 300.0 is above the small-integer range
}

TEST(JsonReader, ObjectsAreRecordsInFileOrder) {
  Value v = read(R"({"b": {"x": [true, null, "s\u00e9"]}, "a": null, "b2": false, "a": 7})");
  auto* r = v.as<rt::Record>();
  ASSERT_TRUE(r);
  // A repeated key keeps its last value at its first place.
  EXPECT_EQ(r->keys(), (std::vector<std::string>{"b", "a", "b2"}));
  EXPECT_EQ(r->get("a"), Value(7));
  // A stored null differs from a missing key.
  Value nested = read(R"({"n": null})");
  EXPECT_TRUE(nested.as<rt::Record>()->has("n"));
  EXPECT_FALSE(nested.as<rt::Record>()->has("m"));
  auto* x = r->get("b").as<rt::Record>()->get("x").as<rt::Array>();
  ASSERT_TRUE(x);
  EXPECT_EQ(x->get(0), Value(true));
  EXPECT_TRUE(x->get(1).isNull());
  EXPECT_EQ(x->get(2).asString(), "s\xC3\xA9");
  // A root that is not a container is a value too.
  EXPECT_EQ(read(" \"t\" ").asString(), "t");
}

TEST(JsonReader, RepeatedKeysInALargeObject) {
  // Past sixteen keys the reader indexes the names; the rule stays the same.
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  text += "\"k3\": 99, \"k39\": 98, \"k0\": 97}";
  Value v = read(text);
  auto* r = v.as<rt::Record>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 40u);
  EXPECT_EQ(r->keys().front(), "k0");
  EXPECT_EQ(r->get("k0"), Value(97));
  EXPECT_EQ(r->get("k3"), Value(99));
  EXPECT_EQ(r->get("k39"), Value(98));
  EXPECT_EQ(r->get("k20"), Value(20));
}

TEST(JsonReader, NestingIsCappedWithoutRecursion) {
  std::string deepest(size_t(JsonReader::MAX_DEPTH), '[');
  deepest += std::string(size_t(JsonReader::MAX_DEPTH), ']');
  EXPECT_TRUE(JsonReader::read(deepest).ok());
  EXPECT_EQ(JsonReader::read(std::string(100000, '[')).error,
            "invalid JSON at line 1, column 257 (nesting deeper than 256 levels)");
  // Brackets inside strings do not count.
  std::string quoted = "[\"" + std::string(300, '[') + "\\\"{\"," + std::string(300, '[');
  EXPECT_EQ(JsonReader::read(quoted).error,
            "invalid JSON at line 1, column " + std::to_string(2 + 300 + 3 + 2 + 256) +
                " (nesting deeper than 256 levels)");
}

TEST(JsonReader, ErrorsNameTheLineTheColumnAndTheReason) {
  struct Row {
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      {"", "invalid JSON at line 1, column 1 (syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal)"},
      {"{\"song\": 1", "invalid JSON at line 1, column 11 (syntax error while parsing object - unexpected end of "
                       "input; expected '}')"},
      // Lines count line feeds; columns count code points.
      {"[1,\n \"\xC3\xA9\xC3\xA9\", x]",
       "invalid JSON at line 2, column 8 (syntax error while parsing value - invalid literal; last read: "
       "'\"\xC3\xA9\xC3\xA9\", x')"},
      // Invalid UTF-8 is refused, and the message itself stays valid UTF-8.
      {"{\"a\": \"\xFF\"}",
       "invalid JSON at line 1, column 8 (syntax error while parsing value - invalid string: ill-formed UTF-8 "
       "byte; last read: '\"\xEF\xBF\xBD')"},
      {"[1e400]", "invalid JSON at line 1, column 6 (number overflow parsing '1e400')"},
      // Nothing may follow the value.
      {"{} x", "invalid JSON at line 1, column 4 (syntax error while parsing value - invalid literal; last read: "
               "'{} x'; expected end of input)"},
  };
  for (const auto& r : rows) EXPECT_EQ(JsonReader::read(r.text).error, r.error) << r.text;
}

TEST(JsonReader, LongTokensAreCutInTheMessage) {
  std::string text = "[\"" + std::string(100000, 'a');
  std::string error = JsonReader::read(text).error;
  EXPECT_LT(error.size(), 200u);
  EXPECT_NE(error.find("last read: '\"" + std::string(31, 'a') + "\xE2\x80\xA6'"), std::string::npos) << error;
}

TEST(JsonReader, TextAboveTheCapIsNotParsed) {
  std::string text(JsonReader::MAX_BYTES + 1, ' ');
  text[0] = 'x';
  EXPECT_EQ(JsonReader::read(text).error, "too large");
  // At the cap the text is parsed (and refused at its first byte here).
  text.pop_back();
  EXPECT_EQ(JsonReader::read(text).error.rfind("invalid JSON at line 1, column 1 (", 0), 0u);
}

TEST(JsonReader, ByNameRaisesTheMessage) {
  platform::bootJson();
  Value cls = rt::resolveClass("platform.json.JsonReader");
  Value parse = rt::getStatic(cls, "parse");
  std::vector<Value> ok{Value("[1]")};
  EXPECT_EQ(rt::call(parse, rt::Args(ok)).as<rt::Array>()->get(0), Value(1));
  std::vector<Value> bad{Value("[")};
  try {
    rt::call(parse, rt::Args(bad));
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("invalid JSON at line 1, column 2 (", 0), 0u) << e.what();
  }
}

}  // namespace
