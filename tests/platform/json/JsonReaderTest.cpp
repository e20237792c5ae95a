#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Boot.h"
#include "platform/json/JsonEvents.h"
#include "platform/json/JsonQuickScan.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValueBuilder.h"
#include "platform/json/JsonWriter.h"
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

// The text of a value, kinds and order included (integers and doubles
// are written apart).
std::string written(const Value& v) { return platform::JsonWriter::write(v); }

// The quick scan takes the plain form charts and replays have and gives
// the general parser's values; what it does not take goes to the general
// parser (a byte-order mark, which only the general parser skips, sends a
// text there for the comparison).
TEST(JsonReader, TheQuickScanGivesTheGeneralParsersValues) {
  std::string wide = "{";
  for (int i = 0; i < 20; ++i) wide += "\"k" + std::to_string(i % 17) + "\": " + std::to_string(i) + (i < 19 ? ", " : "}");
  const std::string taken[] = {
      R"({"song": {"song": "T", "bpm": 150, "speed": 2.5, "notes": [{"sectionNotes": [[0, 1, 0], [200.0, 6, 400.5]],
        "mustHitSection": true, "x": null, "y": false}]}})",
      "[-0, 0, -12, 2147483647, 2147483648, -2147483648, -2147483649, 123456789012345678, -123456789012345678, 1e2, "
      "1E-2, -0.0, 0.5e+3, 300.0, 1.7976931348623157e308]",
      R"({"a": 1, "b": {"c": [], "d": {}}, "a": [2], "e": ""})",
      R"(["tab\tand \"quote\" \\ \/ \b\f\n\r"])", "[\"\x7f\", \"\\u00e9\"]",
      " \n\t[1 , 2 ]\r\n ",
      wide,
      std::string(size_t(JsonReader::MAX_DEPTH), '[') + std::string(size_t(JsonReader::MAX_DEPTH), ']'),
  };
  for (const std::string& text : taken) {
    platform::JsonValueBuilder quick(JsonReader::MAX_DEPTH);
    const bool unicodeEscape = text.find("\\u") != std::string::npos;
    EXPECT_EQ(platform::quickScanJson(text, quick), !unicodeEscape) << text;
    const JsonReader::Result general = JsonReader::read("\xEF\xBB\xBF" + text);
    ASSERT_TRUE(general.ok()) << general.error;
    EXPECT_EQ(written(read(text)), written(general.value)) << text;
  }
  // Not taken, each read as the general parser reads it.
  const std::string refused[] = {
      "[1234567890123456789]", "[1e400]", "[\"\\u0041\"]", "[\"\xC3\xA9\"]", "[01]", "[1,]", "{\"a\" 1}", "", "[1] x",
      "[\"a\x01\"]", "[.5]", "[1.]", "[-]", "[tru]", std::string(size_t(JsonReader::MAX_DEPTH) + 1, '[')};
  for (const std::string& text : refused) {
    platform::JsonValueBuilder quick(JsonReader::MAX_DEPTH);
    EXPECT_FALSE(platform::quickScanJson(text, quick)) << text;
  }
  EXPECT_EQ(JsonReader::read("[1234567890123456789]").value.as<rt::Array>()->get(0).asNumber(), 1234567890123456789.0);
  EXPECT_EQ(JsonReader::read("[\"\xC3\xA9\"]").value.as<rt::Array>()->get(0), Value("\xC3\xA9"));
}

// Only the root object's given keys are built, in the places the whole
// read gives them (a repeated key: its first place, its last value), and
// the errors are the whole read's, whichever way the text was read.
TEST(JsonReader, ReadingKeysKeepsOnlyTheirEntries) {
  const std::vector<std::string_view> keys = {"songName", "songDiff"};
  const std::string texts[] = {
      R"({"songNotes": [[1, 2.5, {"x": [[]]}], "s"], "songDiff": 2, "sf": 10, "songName": "Fresh", "songDiff": [3]})",
      // \u escapes go through the general parser.
      R"({"songNotes": ["\u0041"], "songName": "Fr\u0065sh", "ana": {"songDiff": 9}})",
      "[1, 2]",
      R"({"sf": 1})",
  };
  for (const std::string& text : texts) {
    const JsonReader::Result some = JsonReader::readKeys(text, keys);
    ASSERT_TRUE(some.ok()) << some.error;
    const Value whole = read(text);
    if (auto* record = whole.as<rt::Record>()) {
      auto* kept = some.value.as<rt::Record>();
      ASSERT_TRUE(kept) << text;
      std::vector<std::string> want;
      for (const auto& e : record->entries())
        if (e.first == "songName" || e.first == "songDiff") want.push_back(e.first + "=" + written(e.second));
      std::vector<std::string> got;
      for (const auto& e : kept->entries()) got.push_back(e.first + "=" + written(e.second));
      EXPECT_EQ(got, want) << text;
    } else {
      EXPECT_EQ(written(some.value), written(whole)) << text;
    }
  }
  const std::string broken[] = {"{\"songNotes\": [1e400], \"songDiff\": 1}", "{\"songNotes\": [1,], \"songDiff\": 1}",
                                "{\"songNotes\": " + std::string(300, '['),
                                "{\"songNotes\": [1" + std::string(400, '0') + ".5], \"songDiff\": 1}"};
  for (const std::string& text : broken)
    EXPECT_EQ(JsonReader::readKeys(text, keys).error, JsonReader::read(text).error) << text;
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
      // nor a NUL byte, where the parser would end the text and take it
      {std::string("123\0", 4), "invalid JSON at line 1, column 4 (syntax error while parsing value - a NUL byte "
                                "after the value; expected end of input)"},
      {std::string("[1]\0xyz", 7), "invalid JSON at line 1, column 4 (syntax error while parsing value - a NUL "
                                   "byte after the value; expected end of input)"},
      {std::string("{\"\xC3\xA9\": [1]}\n \0", 15),
       "invalid JSON at line 2, column 2 (syntax error while parsing value - a NUL byte after the value; expected "
       "end of input)"},
  };
  // A reader of events that takes every one (the chart's reads this way).
  struct TakesAll : platform::JsonEvents {
    void restart() override {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number(double) override { return true; }
    bool string(std::string_view) override { return true; }
    bool key(std::string_view) override { return true; }
    bool startObject() override { return true; }
    bool endObject() override { return true; }
    bool startArray() override { return true; }
    bool endArray() override { return true; }
  };
  for (const auto& r : rows) {
    EXPECT_EQ(JsonReader::read(r.text).error, r.error) << r.text;
    EXPECT_EQ(JsonReader::readKeys(r.text, {"a"}).error, r.error) << r.text;
    TakesAll events;
    EXPECT_EQ(JsonReader::readEvents(r.text, events), r.error) << r.text;
  }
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
