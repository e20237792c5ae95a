// The JSON format: the text splice of append and the entries of merge.
#include "mods/format/JSONParseFormat.h"
#include "tests/mods/ModFixture.h"

namespace {

// Each test gets a fresh format object. Whatever Modkit reports during a test gathers in reports_,
// in order, so a test that makes several calls sees the reports of all of them unless it clears
// the list.
class JsonFormat : public gxtest::ModFixture {
 protected:
  void SetUp() override {
    ModFixture::SetUp();
    mods::Modkit::onError() = recorder();
    json_ = rt::New<mods::JSONParseFormat>();
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const gxtest::Report& r : reports_) out.push_back(r.message);
    return out;
  }
  // Wraps one target and one payload in a complete merge file. The target goes between quotes
  // without escaping, while the payload is pasted as raw JSON, so a string payload has to bring
  // its own quotes. Target a.b[x] with payload 2 gives
  // {"merge":[{"target":"a.b[x]","payload":2}]}.
  std::string mergeOne(const std::string& base, const std::string& target, const std::string& payload) {
    return json_->merge(base, "{\"merge\":[{\"target\":\"" + target + "\",\"payload\":" + payload + "}]}", "c.json");
  }
  rt::Ref<mods::JSONParseFormat> json_;
};

TEST_F(JsonFormat, AppendSplicesTheMembersAsText) {
  // The line breaks before and after the base's closing brace disappear, as does the one before
  // the inserted text's brace. The inserted member keeps its two-space indent.
  EXPECT_EQ(json_->append("{\n  \"a\": 1\n}\n", "{\n  \"b\": 2\n}", "c.json"), "{\n  \"a\": 1,\n  \"b\": 2}");
  // Only the outermost braces of the inserted text are cut off: the inner object keeps its own
  // brace and its line break, which a parse and reprint would have lost.
  EXPECT_EQ(json_->append("{\"a\":1}", "{\"b\":{\"c\":\n3}}", "c.json"), "{\"a\":1,\n\"b\":{\"c\":\n3}}");
  // None of these has members between an opening and a later closing brace, so the base comes back
  // without a report, even for text that isn't JSON.
  for (const char* noBody : {"", "{}", "b: 2", "}{"}) EXPECT_EQ(json_->append("{\"a\":1}", noBody, "c.json"), "{\"a\":1}");
  // With no member in the base, the comma is left out, since {,"b":2} would not parse.
  EXPECT_EQ(json_->append("{}", "{\"b\":2}", "c.json"), "{\n\"b\":2}");
  EXPECT_TRUE(reports_.empty());
  // A base that offers no brace to splice before is the one case here that reports, and its text
  // comes back as it was.
  EXPECT_EQ(json_->append("[1, 2]", "{\"b\":2}", "c.json"), "[1, 2]");
  EXPECT_EQ(messages(), (std::vector<std::string>{"JSON append error (c.json): base text has no closing brace"}));
}

TEST_F(JsonFormat, MergeAppliesEachEntryAndWritesCompactly) {
  const std::string base = R"({"song":{"notes":[{"x":1,"s":[0,1]},{"x":2}],"bpm":100}})";
  const std::string merge = R"({"merge":[
    {"target":"song.notes[1]","payload":{"x":5,"y":true}},
    {"target":"song.bpm","payload":150.5},
    {"target":"song.notes[0].s","payload":[9]}]})";
  // Object payloads are merged member by member: notes[1] has x overwritten and y added. Scalars
  // and arrays are replaced whole, so s goes from [0,1] to [9] instead of growing to three
  // elements.
  EXPECT_EQ(json_->merge(base, merge, "c.json"), R"({"song":{"notes":[{"x":1,"s":[9]},{"x":5,"y":true}],"bpm":150.5}})");
  EXPECT_TRUE(reports_.empty());
  // Even with no entries the base is parsed and written again, which drops its white space. The
  // number 2.0 must keep its fraction and not turn into 2.
  EXPECT_EQ(json_->merge("{ \"a\" : 2.0, \"b\" : [ 1 ] }", "{\"merge\": []}", "c.json"), R"({"a":2.0,"b":[1]})");
  // Nested objects merge too: o keeps p and gains q. A null in the payload is stored as a value;
  // it does not delete the member.
  EXPECT_EQ(mergeOne(R"({"a":{"k":1,"o":{"p":1}}})", "a", R"({"k":2,"o":{"q":2},"n":null})"),
            R"({"a":{"k":2,"o":{"p":1,"q":2},"n":null}})");
}

TEST_F(JsonFormat, EachFailureIsReportedOnceInOrderAndChangesNothing) {
  // Already in compact form, so a merge that changes nothing prints exactly this text and the
  // comparison below can be made on strings.
  const std::string base = R"({"a":{"b":1,"n":null,"l":[1,{"k":1}],"o":{"p":1}}})";
  // The messages are compared as a whole list, so their order and number count too. The null
  // member a.n is treated as not found, without the line about a missing field. A scalar payload
  // for the object a.o is dropped in silence, whereas an array payload is reported. The index
  // 9999999999 is rejected as invalid, not as out of bounds, and the entry then falls on the array
  // a.l itself. In a.l[0][1] the element a.l[0] is the number 1, which cannot be indexed further.
  struct Case {
    std::string target, payload;
    std::vector<std::string> messages;
  } cases[] = {
      {"a.zz", "1",
       {"JSON merge error : object (a) has no field (zz)", "JSON merge failed (c.json), could not find object \"a.zz\")"}},
      {"a.n", "1", {"JSON merge failed (c.json), could not find object \"a.n\")"}},
      {"a.l", "{\"k\":2}", {"JSON can't merge @ (a.l) because base is (array) but payload is (object)"}},
      {"a.o", "[1]", {"JSON can't merge @ (a.o) because base is (object) but payload is (array)"}},
      {"a.o", "7", {}},
      {"a.l[9999999999]", "1",
       {"JSON merge error: found invalid array index (9999999999) in signature (a.l[9999999999])",
        "JSON can't merge @ (a.l) because base is (array) but payload is (object)"}},
      {"a.l[0][1]", "1",
       {"JSON merge error : invalid array access [0] on target \"a.l\"",
        "JSON merge failed (c.json), could not find object \"a.l[0][1]\")"}},
  };
  for (const Case& c : cases) {
    // The list is shared by the whole test, so without this each case would also see the messages
    // of the cases before it.
    reports_.clear();
    EXPECT_EQ(mergeOne(base, c.target, c.payload), base) << c.target;
    EXPECT_EQ(messages(), c.messages) << c.target;
  }
}

TEST_F(JsonFormat, AnInvalidIndexAddressesTheMemberItself) {
  // The index x is dropped after the report and the rest of the target still applies, so b changes
  // from 1 to 2.
  EXPECT_EQ(mergeOne(R"({"a":{"b":1}})", "a.b[x]", "2"), R"({"a":{"b":2}})");
  EXPECT_EQ(messages(), (std::vector<std::string>{"JSON merge error: found invalid array index (x) in signature (a.b[x])"}));
}

TEST_F(JsonFormat, AnOutOfBoundsIndexWarnsOnceAndReachesNothing) {
  const std::string base = R"({"song":{"notes":[{"x":1}]}})";
  // A well-formed index past the end stops the walk, unlike an invalid one. The second message
  // therefore names the path only as far as song.notes[7], without the .x behind it.
  EXPECT_EQ(mergeOne(base, "song.notes[7].x", "5"), base);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "JSON merge error : array index (7) out of bounds on target \"song.notes\" with length 1",
                            "JSON merge failed (c.json), could not find object \"song.notes[7]\")"}));
}

TEST_F(JsonFormat, MergeFileErrors) {
  // The spaces tell two outcomes apart: if either text can't be parsed, the base comes back as
  // written, spaces included; if both parse but the merge array is missing or is no array, the
  // base comes back rewritten compactly.
  const std::string base = "{ \"a\": 1 }";
  EXPECT_EQ(json_->merge("{", "{\"merge\":[]}", "c.json"), "{");
  EXPECT_EQ(json_->merge(base, "nope", "c.json"), base);
  EXPECT_EQ(json_->merge(base, "{\"other\":[]}", "c.json"), "{\"a\":1}");
  EXPECT_EQ(json_->merge(base, "{\"merge\":{}}", "c.json"), "{\"a\":1}");
  const std::vector<std::string> got = messages();
  // Has to stop the test on a mismatch, because the lines below index the four entries.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "JSON merge error (c.json): couldn't parse base text! : invalid JSON at line 1, column 2 (syntax "
                    "error while parsing object key - unexpected end of input; expected string literal)");
  EXPECT_EQ(got[1], "JSON merge error (c.json): couldn't parse merge text! : invalid JSON at line 1, column 2 (syntax "
                    "error while parsing value - invalid literal; last read: 'no')");
  EXPECT_EQ(got[2], "JSON merge error (c.json): merge file must contain a single top-level array named \"merge\"!");
  EXPECT_EQ(got[3], "JSON merge error (c.json): merge file must contain a single top-level array named \"merge\"! "
                    "(Found an object, not an array)");
  for (const gxtest::Report& r : reports_) EXPECT_EQ(r.severity, mods::ModkitErrorType::ERROR);
}

TEST_F(JsonFormat, SpaceIndentsAndTheReplacerRewritesBeforeWriting) {
  auto doc = platform::JsonTree::parse(R"({"a":[1,{"b":"x"}]})");
  // The string is repeated once per nesting level, and setting it also puts a space after each
  // colon. With nullopt, as below, the output is compact.
  auto spaced = rt::New<mods::JSONParseFormat>(std::optional<std::string>("  "), mods::JSONParseFormat::Replacer());
  EXPECT_EQ(spaced->print(doc), "{\n  \"a\": [\n    1,\n    {\n      \"b\": \"x\"\n    }\n  ]\n}");
  std::vector<std::string> names;
  // Called for a value before its children, with the member name or the array index as text, and
  // with an empty name for the root. What it returns is written in place of the value, so b comes
  // out as 7 instead of "x".
  auto replacing = rt::New<mods::JSONParseFormat>(std::nullopt, [&](const std::string& name, const platform::JsonTree& v) {
    names.push_back(name);
    return name == "b" ? platform::JsonTree::parse("7") : v;
  });
  EXPECT_EQ(replacing->print(doc), R"({"a":[1,{"b":7}]})");
  EXPECT_EQ(names, (std::vector<std::string>{"", "a", "0", "1", "b"}));
}

// The chart reader's form: the column in code points, what is quoted valid
// UTF-8 (the raw byte was written into the report).
TEST_F(JsonFormat, AnUnreadableTextIsToldInTheChartReadersForm) {
  // The broken byte is the eighth character but the tenth byte, as each é takes two bytes; the
  // report must say column 8. In the quoted text U+FFFD takes the place of that byte.
  const std::string base = "{\"\xC3\xA9\xC3\xA9\": \xFF}";
  EXPECT_EQ(json_->merge(base, "{\"merge\":[]}", "c.json"), base);
  // The explicit length keeps what follows the NUL: 12 characters of valid JSON, the NUL, the x
  // and the literal's own terminator make 15. The error is therefore at column 13.
  const std::string nul("{\"merge\":[]}\0x", 15);
  EXPECT_EQ(json_->merge("{}", nul, "c.json"), "{}");
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "JSON merge error (c.json): couldn't parse base text! : invalid JSON at line 1, column 8 "
                            "(syntax error while parsing value - invalid literal; last read: '\"\xC3\xA9\xC3\xA9\": "
                            "\xEF\xBF\xBD')",
                            "JSON merge error (c.json): couldn't parse merge text! : invalid JSON at line 1, column 13 "
                            "(syntax error while parsing value - a NUL byte after the value; expected end of input)"}));
}

TEST_F(JsonFormat, TooDeepATextCountsAsUnreadable) {
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  EXPECT_EQ(json_->merge(deep, "{\"merge\":[]}", "c.json"), deep);
  ASSERT_EQ(reports_.size(), 1u);
  // Only the start is compared, so the wording of the depth error may change without breaking this
  // test.
  EXPECT_TRUE(reports_[0].message.starts_with("JSON merge error (c.json): couldn't parse base text! : "));
}

}  // namespace
