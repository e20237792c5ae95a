// The console helper and its command language: parsing (the final ";", the
// switches, the limits), what a command can name and reach, the errors it
// gives, the aliases and locals that persist, and the field list offered
// after a value's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/console/ConsoleUtil.h"
#include "engine/debug/console/command/CommandError.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace gxtest {

// A class as a command meets one: a stored field with accessors, a property
// of accessors only, a method with a default, statics.
class ConsoleProbe : public rt::Object {
  GX_CLASS(ConsoleProbe, rt::Object)
 public:
  double alpha = 1;
  // Counts writes that pass through set_alpha, which lets a test tell a setter call from a raw
  // store into the field.
  int32_t setterCalls = 0;
  bool shown = false;
  // Shared by all probes and kept between tests in one process, so the fixture's SetUp puts it
  // back to 0.
  static int32_t made;

  double get_alpha() { return alpha; }
  // Returns the stored value, as an assignment does.
  double set_alpha(double v) {
    ++setterCalls;
    return alpha = v;
  }
  bool get_visible() { return shown; }
  bool set_visible(bool v) { return shown = v; }
  int32_t add(int32_t a, int32_t b) { return a + b; }
  static rt::Ref<ConsoleProbe> make(double a) {
    ++made;
    auto p = rt::New<ConsoleProbe>();
    // Writes the field directly, so a probe made here starts with setterCalls at 0.
    p->alpha = a;
    return p;
  }
};

int32_t ConsoleProbe::made = 0;

GX_DEFINE_CLASS(ConsoleProbe, "gxtest.ConsoleProbe") {
  // Commands reach members through these registrations. alpha is listed with both its storage and
  // its accessors, so it can be written raw or through the setter, while visible has no registered
  // storage. The second argument of add defaults to 10.
  c.field("alpha", &ConsoleProbe::alpha, &ConsoleProbe::get_alpha, &ConsoleProbe::set_alpha)
      .field("setterCalls", &ConsoleProbe::setterCalls)
      .property("visible", &ConsoleProbe::get_visible, &ConsoleProbe::set_visible)
      .method("get_alpha", &ConsoleProbe::get_alpha)
      .method("set_alpha", &ConsoleProbe::set_alpha)
      .method("get_visible", &ConsoleProbe::get_visible)
      .method("set_visible", &ConsoleProbe::set_visible)
      .method("add", &ConsoleProbe::add, {rt::Value(), rt::Value(10)})
      .staticField("made", &ConsoleProbe::made)
      .staticMethod("make", &ConsoleProbe::make)
      .constructor<>();
}

}  // namespace gxtest

namespace {

using gx::ConsoleUtil;
using gxtest::ConsoleProbe;
using rt::Value;

// Each test starts from a freshly initialised console with no names registered. The helpers turn a
// command into something easy to compare: its value, the text of its parsed tree, or the text of
// the error it raised. State lives in static members of ConsoleUtil, so commands within one test
// see what earlier ones left behind.
class Console : public gxtest::DebugTest {
 protected:
  void SetUp() override {
    DebugTest::SetUp();
    ConsoleUtil::init();
    ConsoleProbe::made = 0;
  }
  static Value run(const std::string& command) { return ConsoleUtil::runCommand(command); }
  // Prints the parsed tree without running it, so two spellings of one command can be compared as
  // text.
  static std::string parsed(const std::string& command) { return ConsoleUtil::parseCommand(command)->toString(); }
  // The message of the error a command raises, or "" when it runs.
  static std::string failure(const std::string& command) {
    // Only rt::Error is turned into text; an exception of another type escapes and fails the test.
    try {
      run(command);
    } catch (const rt::Error& e) {
      return e.value().toString();
    }
    return "";
  }
  // The field named by EInvalidAccess, or "" when the command raises
  // anything else (or nothing).
  static std::string invalidAccess(const std::string& command) {
    try {
      run(command);
    } catch (const rt::Error& e) {
      // The cast gives null for an error that is not an enum value, and the test of v must come
      // first for that reason. Comparing the owner keeps an equally named constructor of another
      // enum from passing.
      auto* v = e.value().as<rt::EnumValue>();
      if (!v || v->owner() != &rt::EnumTraits<gx::command::CommandError>::info() || v->name() != "EInvalidAccess" ||
          v->params().size() != 1)
        return "";
      return v->params()[0].asString();
    }
    return "";
  }
  static std::vector<std::string> globals() {
    return rt::FromValue<std::vector<std::string>>::get(Value(ConsoleUtil::interp->getGlobals()));
  }
  // A reference to the live map, so a size meant for later comparison must be copied out before
  // the next registration.
  static const rt::StringMap& variables() { return *ConsoleUtil::interp->variables; }
};

TEST_F(Console, OneFinalSemicolonIsDroppedBeforeParsing) {
  EXPECT_EQ(parsed("a = 1;"), parsed("a = 1"));
  // Two semicolons lose one, and the parser itself accepts the other as the end of the statement.
  // With three, two remain, and the second has no statement before it, which is an error.
  EXPECT_EQ(parsed("a = 1;;"), ConsoleUtil::parser->parseString("a = 1;")->toString());
  EXPECT_EQ(parsed("a = 1;;"), "a = 1");
  EXPECT_THROW(ConsoleUtil::parseCommand("a = 1;;;"), rt::Error);
  // The printed form is normalised: spacing, the quotes around a key, the type annotation and the
  // parentheses around y all disappear.
  EXPECT_EQ(parsed("  a =b . c ( 1,[2] ,{ \"k\" : null} ) ; var x : Array<Int> = (y)"),
            "a = b.c(1, [2], {k: null}); var x = (y)");
}

TEST_F(Console, TheLanguageEvaluatesLiteralsNamesFieldsAndCalls) {
  auto probe = rt::New<ConsoleProbe>();
  ConsoleUtil::registerObject("p", Value(probe));
  ConsoleUtil::registerObject("P", rt::classValueOf<ConsoleProbe>());
  ConsoleUtil::registerObject("E", rt::EnumTraits<gx::command::CommandError>::info().value());
  ConsoleUtil::registerFunction("twice", Value(rt::fn([](rt::Args a) { return Value(rt::arg(a, 0).asNumber() * 2); })));
  struct Case {
    const char* command;
    const char* text;
  } cases[] = {
      {"42", "42"},
      {"-1.5e2", "-150"},
      {"3000000000", "3000000000"},
      {"0.25", "0.25"},
      {"\"caf\\u00e9\\n\\\"x\\\"\"", "caf\xC3\xA9\n\"x\""},
      {"true", "true"},
      {"null", "null"},
      {"[1, \"two\", [null]]", "[1,two,[null]]"},
      {"{b: 1, \"a\": [], b: 3}", "{ b : 3, a : [] }"},
      {"p.alpha", "1"},
      {"p.add(1)", "11"},
      {"p.add(1, 2, 99)", "3"},
      {"twice(p.add(4))", "28"},
      {"(twice)(1)", "2"},
      {"p.visible = true; p.visible", "true"},
      {"P.make(7).alpha", "7"},
      {"P.made", "1"},
      {"P.made = 5", "5"},
      {"E.EInvalidAccess", "EInvalidAccess"},
      {"q = p; q.alpha = 0.5; p.alpha", "0.5"},
      {"var x = {n: 1}; x.n = 2; x", "{ n : 2 }"},
  };
  // The rows share one interpreter and their order matters. P.make(7) raises made from 0 to 1, the
  // next row reads that 1, and the row after stores the 5 checked below the loop. Likewise p.alpha
  // must be read as 1 before q, the same object, sets it to 0.5. In twice(p.add(4)) the default 10
  // applies: (4 + 10) * 2 = 28. A repeated key keeps its first place but takes the last value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(run(c.command).toString(), c.text);
  }
  EXPECT_EQ(ConsoleProbe::made, 5);
  EXPECT_TRUE(run("1000").isInt());
  // 3000000000 exceeds the largest int32, 2147483647, so the literal becomes a float.
  EXPECT_TRUE(run("3000000000").isFloat());
}

TEST_F(Console, ParseErrorsNameWhereAndWhat) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {"", "command:1: Unexpected end of command"},
      {"a;;b", "command:3: Unexpected \";\""},
      {"a b", "command:3: Unexpected \"b\""},
      {"01", "command:2: Unexpected \"1\""},
      {"1 = 2", "command:3: Unexpected \"=\""},
      {"f() = 2", "command:5: Unexpected \"=\""},
      {"[1, 2,]", "command:7: Unexpected \"]\""},
      {"{a 1}", "command:4: Unexpected \"1\""},
      {"a # b", "command:3: Invalid character \"#\""},
      {"\xC3\xA9 = 1", "command:1: Invalid character \"\xC3\xA9\""},
      {"- 1", "command:1: Invalid character \"-\""},
      {"x = -1e999", "command:5: Number out of range \"-1e999\""},
      {"\"open", "command:1: Unterminated string"},
      {"\"a\nb\"", "command:1: Invalid string \"\"a\nb\"\""},
      {"\"\\x\"", "command:1: Invalid string \"\"\\x\"\""},
      {"var = 1", "command:5: Unexpected \"=\""},
      {"x = var", "command:5: Unexpected \"var\""},
  };
  // The number after "command:" is a position counted from 1: in "a b" the stray b is the third
  // character. In "01" the literal ends after the 0, so the 1 at position 2 is the surprise. A
  // minus sign followed by a space does not begin a number and is rejected as a character.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(failure(c.command), c.message);
  }
}

TEST_F(Console, WithTheSwitchesOffQuotedKeysAndTypesAreRefused) {
  // A parser built directly has the switches off, unlike the one init sets up for the console.
  gx::command::Parser plain;
  EXPECT_EQ(plain.parseString("{a: 1}")->toString(), "{a: 1}");
  EXPECT_THROW(plain.parseString("{\"a\": 1}"), rt::Error);
  EXPECT_THROW(plain.parseString("var x : Int = 1"), rt::Error);
  EXPECT_EQ(plain.parseString("var x = 1")->toString(), "var x = 1");
  // The closing >> must end two type argument lists, the inner E<F> and the outer C<...>.
  EXPECT_EQ(parsed("var x : a.b.C<D, E<F>>"), "var x");
  EXPECT_EQ(plain.parseString("{a: 1}", "line")->toString(), "{a: 1}");
  try {
    // The second argument replaces "command" as the source name in front of the position.
    plain.parseString("a b", "line");
    // Reached only when the parse wrongly succeeds.
    ADD_FAILURE();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "line:3: Unexpected \"b\"");
  }
}

TEST_F(Console, AliasesFollowTheRegistrationRules) {
  auto first = rt::New<ConsoleProbe>(), second = rt::New<ConsoleProbe>();
  ConsoleUtil::registerObject("o", Value(first));
  ConsoleUtil::registerObject("o", Value(second));
  EXPECT_EQ(run("o").asObject(), second.get());
  // An int, a bool, a function and an enum value are each ignored, so o still names the second
  // probe. Strings, arrays and maps below are accepted.
  ConsoleUtil::registerObject("o", Value(3));
  ConsoleUtil::registerObject("o", Value(true));
  ConsoleUtil::registerObject("o", Value(rt::fn([](rt::Args) { return Value(); })));
  ConsoleUtil::registerObject("o", rt::EnumTraits<gx::command::CommandError>::info().at(0));
  EXPECT_EQ(run("o").asObject(), second.get());
  ConsoleUtil::registerObject("text", Value("abc"));
  ConsoleUtil::registerObject("list", Value(rt::newArray({1})));
  ConsoleUtil::registerObject("map", Value(rt::New<rt::StringMap>()));
  EXPECT_EQ(run("text").asString(), "abc");

  ConsoleUtil::registerFunction("f", Value(rt::fn([](rt::Args) { return Value(7); })));
  // Neither null nor an object that is not a function displaces the registered f.
  ConsoleUtil::registerFunction("f", Value());
  ConsoleUtil::registerFunction("f", Value(second));
  EXPECT_EQ(run("f()").asInt(), 7);
  // Reading a method from an object gives a function bound to it, which can be registered and
  // called without naming the object.
  ConsoleUtil::registerFunction("m", run("o.add"));
  EXPECT_EQ(run("m(1, 1)").asInt(), 2);

  const size_t before = variables().size();
  // Null, unlike a number, does overwrite an alias. The name stays in the map with a null value,
  // so the map's size does not change and reading o gives null rather than an unknown variable
  // error.
  ConsoleUtil::registerObject("o", Value());
  EXPECT_EQ(variables().size(), before);
  EXPECT_TRUE(variables().exists("o"));
  EXPECT_TRUE(run("o").isNull());
  // Names come in the order of their first registration; rebinding o did not move it.
  EXPECT_EQ(globals(), (std::vector<std::string>{"o", "text", "list", "map", "f", "m"}));
}

TEST_F(Console, LocalsPersistAndComeFirstAmongTheGlobals) {
  ConsoleUtil::registerObject("probe", Value(rt::New<ConsoleProbe>()));
  run("var t = 2");
  EXPECT_EQ(run("t").asInt(), 2);
  run("var u");
  EXPECT_TRUE(run("u").isNull());
  // An assignment goes to a declared local first, else to a global, made
  // when absent.
  run("t = 3; g = 4");
  EXPECT_EQ(ConsoleUtil::interp->locals->get("t").asInt(), 3);
  EXPECT_EQ(variables().get("g").asInt(), 4);
  // The declaration makes a local that hides the registered object without replacing it, which is
  // why probe appears twice in the list below, first as a local and then as a global.
  run("var probe = 1");
  EXPECT_EQ(run("probe").asInt(), 1);
  EXPECT_EQ(globals(), (std::vector<std::string>{"t", "u", "probe", "probe", "g"}));
  // init forgets every name.
  ConsoleUtil::init();
  EXPECT_TRUE(globals().empty());
  EXPECT_EQ(failure("t"), "Unknown variable: t");
}

TEST_F(Console, WritesGoThroughSettersAndNullFailsAsInvalidAccess) {
  auto probe = rt::New<ConsoleProbe>();
  ConsoleUtil::registerObject("p", Value(probe));
  EXPECT_EQ(run("p.alpha = 0.5").asNumber(), 0.5);
  EXPECT_EQ(probe->setterCalls, 1);
  // The plain interpreter of the language stores without the setter.
  auto plain = rt::New<gx::command::Interp>();
  // The base interpreter writes the stored field and leaves setterCalls alone. visible has no
  // stored field, so reading it there gives null.
  plain->set(Value(probe), "alpha", Value(2));
  EXPECT_EQ(probe->alpha, 2);
  EXPECT_EQ(probe->setterCalls, 1);
  EXPECT_TRUE(plain->get(Value(probe), "visible").isNull());
  // The console's interpreter goes through set_alpha for the same call, and the count rises from 1
  // to 2.
  ConsoleUtil::interp->set(Value(probe), "alpha", Value(3));
  EXPECT_EQ(probe->setterCalls, 2);
  const Value getArgs[] = {Value(probe), Value("visible")};
  // Reached by name, get still runs the accessor: false here, where the plain interpreter gave
  // null.
  EXPECT_EQ(rt::callMethod(Value(ConsoleUtil::interp), "get", getArgs).asBool(), false);

  ConsoleUtil::registerObject("a", Value());
  EXPECT_EQ(invalidAccess("a.b"), "b");
  EXPECT_EQ(invalidAccess("a.b = 1"), "b");
  EXPECT_EQ(invalidAccess("a.b()"), "b");
  // Reading an unknown field of an instance gives null instead of raising. The error therefore
  // names c, the field asked of that null, and not nothing.
  EXPECT_EQ(invalidAccess("p.nothing.c"), "c");
  EXPECT_EQ(failure("a.b"), "EInvalidAccess(b)");
  // The runtime's write rules stay: an unknown field of an instance, a
  // static the class lacks.
  ConsoleUtil::registerObject("P", rt::classValueOf<ConsoleProbe>());
  EXPECT_EQ(failure("p.nothing = 1"), "Invalid field:nothing");
  EXPECT_EQ(failure("P.nothing = 1"), "Invalid field:nothing");
  // make exists on the class but is a method, and it is refused with the same message as a static
  // that is absent.
  EXPECT_EQ(failure("P.make = 1"), "Invalid field:make");
}

TEST_F(Console, ACommandReachesOnlyWhatWasGivenToIt) {
  for (const char* name : {"print", "open", "trace", "GxG", "ConsoleUtil", "system", "require", "Math"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failure(name), std::string("Unknown variable: ") + name);
    // The callee is looked up as a variable, so an unregistered name fails in a call exactly as it
    // does alone.
    EXPECT_EQ(failure(std::string(name) + "(\"/tmp/x\")"), std::string("Unknown variable: ") + name);
  }
  // The language has no keyword new, import or function. Each is read as an ordinary name, and the
  // error falls on what follows it: "function()" is a complete call, so only the brace at position
  // 12 is unexpected.
  EXPECT_EQ(failure("new X()"), "command:5: Unexpected \"X\"");
  EXPECT_EQ(failure("import a.b"), "command:8: Unexpected \"a\"");
  EXPECT_EQ(failure("function() {}"), "command:12: Unexpected \"{\"");
  // On an empty record n.x reads as null. The message quotes the callee's source form, so it shows
  // which expression was not callable.
  ConsoleUtil::registerObject("n", Value(rt::newRecord()));
  EXPECT_EQ(failure("n.x()"), "Not a function: n.x");
  EXPECT_EQ(failure("n()"), "Not a function: n");
  EXPECT_EQ(failure("\"text\"(1)"), "Not a function: \"text\"");
  // A class is reached only as a value given to a command, never by its name.
  EXPECT_EQ(failure("gxtest.ConsoleProbe.made"), "Unknown variable: gxtest");
}

TEST_F(Console, ErrorsOfCalledCodeReachTheCallerUnchanged) {
  const Value thrown(rt::newArray({"boom"}));
  ConsoleUtil::registerFunction("fail", Value(rt::fn([thrown](rt::Args) -> Value { throw rt::Error(thrown); })));
  try {
    run("fail()");
    ADD_FAILURE();
  } catch (const rt::Error& e) {
    // Compares identity, so the very array that was thrown must arrive, neither wrapped nor turned
    // into text.
    EXPECT_EQ(e.value().asObject(), thrown.asObject());
  }
}

TEST_F(Console, NestingLengthAndIterationAreBounded) {
  const int depth = gx::command::Expr::MAX_DEPTH;
  // The deepest tree the parser takes, then one more level.
  auto parens = [](int n) { return std::string(size_t(n), '(') + "1" + std::string(size_t(n), ')'); };
  // The literal is a level of its own: 255 pairs of parentheses around 1 make exactly 256 levels.
  EXPECT_EQ(run(parens(depth - 1)).asInt(), 1);
  // After 256 opening parentheses the literal at position 257 would be level 257.
  EXPECT_EQ(failure(parens(depth)), "command:257: Nesting deeper than 256 levels");
  // The same position as for 256 pairs shows that the parser stops at the limit instead of
  // descending through all 10000. Searching backwards from index 0 tests for a prefix.
  EXPECT_EQ(failure(parens(10000)).rfind("command:257: Nesting deeper", 0), 0u);
  EXPECT_NE(failure(std::string(10000, '[')).find("Nesting deeper"), std::string::npos);
  // A key must follow an opening brace, so the second brace fails at once and the depth limit is
  // never met. The loop below supplies the keys that let objects nest.
  EXPECT_NE(failure(std::string(10000, '{')).find("Unexpected"), std::string::npos);
  std::string objects;
  for (int i = 0; i < 10000; ++i) objects += "{a:";
  EXPECT_NE(failure(objects).find("Nesting deeper"), std::string::npos);
  std::string types = "var x : ";
  for (int i = 0; i < 10000; ++i) types += "A<";
  EXPECT_NE(failure(types).find("Nesting deeper"), std::string::npos);
  // A chain of fields or calls nests without recursion in the parser; the
  // tree is still held to the limit.
  ConsoleUtil::registerObject("r", Value(rt::newRecord()));
  std::string fields = "r";
  // 300 fields are enough to pass the limit of 256, since each one wraps the tree before it in
  // another level.
  for (int i = 0; i < 300; ++i) fields += ".a";
  EXPECT_NE(failure(fields).find("Nesting deeper"), std::string::npos);
  std::string calls = "r";
  for (int i = 0; i < 10000; ++i) calls += "()";
  EXPECT_NE(failure(calls).find("Nesting deeper"), std::string::npos);
  std::string assigns;
  // Assignment groups to the right, so each "a=" puts the rest of the command one level deeper.
  for (int i = 0; i < 10000; ++i) assigns += "a=";
  EXPECT_NE(failure(assigns + "1").find("Nesting deeper"), std::string::npos);

  // Length: a long flat command runs, a longer one is refused before reading.
  const size_t most = gx::command::Parser::MAX_LENGTH;
  // Each "1," takes two bytes, so the length stays odd and the loop stops at 65533. The closing
  // "1]" brings it to 65535 bytes and 32767 elements, which is the size halved and rounded down.
  std::string list = "[";
  while (list.size() + 4 <= most) list += "1,";
  list += "1]";
  EXPECT_EQ(run(list).as<rt::Array>()->length(), int32_t(list.size() / 2));
  // One space pads the command to exactly 65536 bytes, the longest accepted. Half of that is
  // 32768, hence the minus one for the same 32767 elements. A further space is refused, so
  // trailing blanks count towards the length.
  list += std::string(most - list.size(), ' ');
  EXPECT_EQ(run(list).as<rt::Array>()->length(), int32_t(list.size() / 2 - 1));
  EXPECT_EQ(failure(list + " "), "command: Command longer than 65536 bytes");

  // An iterator that never ends is given up.
  auto endless = rt::newRecord();
  endless->set("hasNext", Value(rt::fn([](rt::Args) { return Value(true); })));
  endless->set("next", Value(rt::fn([](rt::Args) { return Value(1); })));
  // hasNext never turns false, so only the cap on the number of values ends this loop.
  EXPECT_THROW(ConsoleUtil::interp->toArray(Value(endless)), rt::Error);
  try {
    ConsoleUtil::interp->toArray(Value(endless));
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "An iterator gave more than 65536 values");
  }
  // Null is an error here and not an empty list.
  EXPECT_THROW(ConsoleUtil::interp->toArray(Value()), rt::Error);
}

TEST_F(Console, BeforeInitTheOperationsThatNeedItRaise) {
  // Undoes the init that SetUp has already run.
  ConsoleUtil::resetForTests();
  EXPECT_THROW(ConsoleUtil::parseCommand("a"), rt::Error);
  EXPECT_THROW(ConsoleUtil::runCommand("a"), rt::Error);
  EXPECT_THROW(ConsoleUtil::runExpr(nullptr), rt::Error);
  EXPECT_THROW(ConsoleUtil::registerObject("a", Value()), rt::Error);
  EXPECT_THROW(ConsoleUtil::registerFunction("a", Value()), rt::Error);
  // Sorting and logging need neither parser nor interpreter, so they work in this state.
  EXPECT_EQ(ConsoleUtil::sortFields({"b", "a"}), (std::vector<std::string>{"a", "b"}));
  ConsoleUtil::log(Value("dropped"));
  // By name, as a console window would call it.
  const Value util = rt::classValueOf<ConsoleUtil>();
  rt::call(rt::getStatic(util, "init"), {});
  // This local hides the fixture's run helper for the rest of the test.
  const Value run = rt::getStatic(util, "runCommand");
  EXPECT_EQ(rt::call(run, {Value("var a = [1]; a")}).toString(), "[1]");
  const Value expr = rt::call(rt::getStatic(util, "parseCommand"), {Value("a;")});
  // The tree is parsed first and evaluated in a separate call. The local a declared by the earlier
  // command is still there, so its array comes back.
  EXPECT_EQ(rt::call(rt::getStatic(util, "runExpr"), {expr}).toString(), "[1]");
  EXPECT_TRUE(rt::getStatic(util, "parser").as<gx::command::Parser>()->allowJSON);
}

TEST_F(Console, FieldsShowAccessorPairsOnceAndSortUnderscoresLast) {
  // get_alpha and set_alpha fold into alpha, and the accessors of visible fold into that name. The
  // statics made and make belong to the class and are listed only when the class value itself is
  // asked.
  EXPECT_EQ(ConsoleUtil::getFields(Value(rt::New<ConsoleProbe>())),
            (std::vector<std::string>{"add", "alpha", "setterCalls", "visible"}));
  EXPECT_EQ(ConsoleUtil::getFields(rt::classValueOf<ConsoleProbe>()), (std::vector<std::string>{"made", "make"}));
  EXPECT_EQ(ConsoleUtil::getFields(rt::EnumTraits<gx::command::CommandError>::info().value()),
            (std::vector<std::string>{"EInvalidAccess"}));
  // Null, numbers, strings, records, arrays and enum values all offer no fields, and none of them
  // raises.
  for (const Value& none : {Value(), Value(3), Value("text"), Value(rt::newRecord()), Value(rt::newArray()),
                            rt::EnumTraits<gx::command::CommandError>::info().at(0)})
    EXPECT_TRUE(ConsoleUtil::getFields(none).empty()) << none.toString();
  // Base members count once; the interpreter's own list shows its kit's.
  const std::vector<std::string> interp = ConsoleUtil::getFields(Value(ConsoleUtil::interp));
  EXPECT_EQ(interp, (std::vector<std::string>{"expr", "get", "getGlobals", "locals", "set", "toArray", "variables"}));

  const std::vector<std::string> input{"_b", "Zed", "alpha", "_A"};
  // Letter case is ignored, so alpha precedes Zed although Z has the lower character code, and
  // names with a leading underscore follow all the others.
  EXPECT_EQ(ConsoleUtil::sortFields(input), (std::vector<std::string>{"alpha", "Zed", "_A", "_b"}));
  // The sort works on a copy and leaves the caller's vector in its old order.
  EXPECT_EQ(input, (std::vector<std::string>{"_b", "Zed", "alpha", "_A"}));
  const Value byName = rt::call(rt::getStatic(rt::classValueOf<ConsoleUtil>(), "sortFields"), {Value(rt::newArray({"b", "A"}))});
  EXPECT_EQ(byName.toString(), "[A,b]");
}

}  // namespace
