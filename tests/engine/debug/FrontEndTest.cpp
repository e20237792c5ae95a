// The five front ends of the facade, the log styles, the tracker profile and
// the layout values: what they hold, what they accept, and the two live
// effects (trace redirection and the precision of debug strings).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/debug/BitmapLogFrontEnd.h"
#include "engine/debug/ConsoleFrontEnd.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/GxDebuggerLayout.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/WatchFrontEnd.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "runtime/TraceFunction.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using gx::GxG;
using rt::Value;

// Gathers trace output in `lines`, so that a test tells a dropped trace from a written one by
// counting. The trace function and the sink are global to the runtime, while the sink and some
// functions the tests install point into a single test; the tear-down therefore takes both out
// before the game goes down. The tests read the front ends both through their typed members and by
// name through the runtime, and expect the same values from either side.
class FrontEnds : public gxtest::DebugTest {
 protected:
  void SetUp() override {
    DebugTest::SetUp();
    // Installed after the base set-up, so anything traced while the game is made stays out of
    // `lines`.
    rt::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // A test may end with its own function still installed, and that function holds references to
    // the test's locals. It has to go before anything traces again.
    rt::setTraceFunction(nullptr);
    // The sink captures this fixture, so it must not outlive it.
    rt::setTraceSink(nullptr);
    DebugTest::TearDown();
  }
  // A trace with and without extra values, as the program makes them.
  void traceBoth() {
    GX_TRACE("plain");
    rt::traceValue(Value("with extras"), Value(rt::tracePosition("Some.cpp", 3, Value(rt::newArray({1, "x"})))));
  }
  std::vector<std::string> lines;
};

// Reads the signal's handler list by field name. The answer is -1 when that field holds no array,
// so a missing list cannot pass for an empty one.
int32_t listenerCount(const rt::Ref<gx::GxSignal0>& signal) {
  const Value handlers = rt::field(Value(signal), "handlers");
  return handlers.as<rt::Array>() ? handlers.as<rt::Array>()->length() : -1;
}

TEST_F(FrontEnds, TheFacadeMakesTheFiveWithTheirDefaults) {
  ASSERT_TRUE(GxG::console && GxG::log && GxG::bitmapLog && GxG::watch && GxG::debugger);
  const gx::DebuggerFrontEnd& d = *GxG::debugger;
  EXPECT_EQ(d.precision, 3);
  EXPECT_EQ(d.toggleKeys, (std::vector<int32_t>{113, 192, 220}));
  EXPECT_FALSE(d.drawDebug);
  EXPECT_FALSE(d.visible);
  EXPECT_EQ(listenerCount(d.drawDebugChanged), 0);
  EXPECT_EQ(listenerCount(d.visibilityChanged), 0);
  // Two separate signals: were they one object, a listener on the first would also hear the
  // second.
  EXPECT_NE(d.drawDebugChanged, d.visibilityChanged);
  EXPECT_TRUE(GxG::console->autoPause);
  EXPECT_TRUE(GxG::console->stepAfterCommand);
  EXPECT_FALSE(GxG::log->redirectTraces);
  // By name, under the facade's names.
  const Value facade = rt::resolveClass("gx.GxG");
  const std::vector<std::pair<const char*, const char*>> names = {
      {"console", "gx.system.frontEnds.ConsoleFrontEnd"},     {"log", "gx.system.frontEnds.LogFrontEnd"},
      {"bitmapLog", "gx.system.frontEnds.BitmapLogFrontEnd"}, {"watch", "gx.system.frontEnds.WatchFrontEnd"},
      {"debugger", "gx.system.frontEnds.DebuggerFrontEnd"}};
  // Looks up both the field and its class by name, so a wrong registration on either side fails
  // here, with the field's name in the message.
  for (const auto& [field, cls] : names)
    EXPECT_TRUE(rt::isOfType(rt::getStatic(facade, field), rt::resolveClass(cls))) << field;
  EXPECT_EQ(rt::getProperty(rt::getStatic(facade, "debugger"), "precision"), Value(3));
}

// Keeps references from before the reset, so the comparisons are by identity. The changed values,
// precision 1 against the default 3 and visible against hidden, show that the fields were not set
// back either.
TEST_F(FrontEnds, TheFacadesResetLeavesThemAlone) {
  const rt::Ref<gx::DebuggerFrontEnd> debugger = GxG::debugger;
  const rt::Ref<gx::LogFrontEnd> log = GxG::log;
  debugger->precision = 1;
  debugger->visible = true;
  GxG::reset();
  EXPECT_EQ(GxG::debugger, debugger);
  EXPECT_EQ(GxG::log, log);
  EXPECT_EQ(debugger->precision, 1);
  EXPECT_TRUE(debugger->visible);
}

// Traces the same pair three times: two lines before redirection, none during it, two again after
// it.
TEST_F(FrontEnds, RedirectedTracesAreDroppedWithAndWithoutExtraValues) {
  traceBoth();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Some.cpp:3: with extras, 1, x");
  // Without this the two lines from before would still be there, and the check for an empty list
  // would fail.
  lines.clear();
  // The setter answers the value it was given, true here and false when switching back.
  EXPECT_TRUE(GxG::log->set_redirectTraces(true));
  EXPECT_TRUE(GxG::log->redirectTraces);
  traceBoth();
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(GxG::log->set_redirectTraces(false));
  traceBoth();
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(FrontEnds, SwitchingOffRestoresTheFunctionOfConstructionWhateverCameBetween) {
  // Taken before the front end is made, as the function that switching off must bring back.
  const rt::Ref<rt::Function> atConstruction = rt::traceFunction();
  auto log = rt::New<gx::LogFrontEnd>();
  int32_t custom = 0;
  // Installed after the construction of `log`, so the front end has not seen it as the function to
  // restore. The counter shows whether it ever runs.
  rt::setTraceFunction(rt::fn([&](rt::Args) {
    ++custom;
    return Value();
  }));
  log->set_redirectTraces(true);
  log->set_redirectTraces(true);  // a second binding replaces the first
  GX_TRACE("dropped");
  // Redirection has replaced the custom function too, so the dropped trace does not reach the
  // counter.
  EXPECT_EQ(custom, 0);
  log->set_redirectTraces(false);
  EXPECT_EQ(rt::traceFunction().get(), atConstruction.get());
  GX_TRACE("written");
  // Still 0: switching off went back to the function of construction, not to the one that was in
  // place just before switching on.
  EXPECT_EQ(custom, 0);
  // The single line is "written"; "dropped" never got to the sink.
  EXPECT_EQ(lines.size(), 1u);

  // A front end made while another function was installed restores that one.
  rt::setTraceFunction(rt::fn([&](rt::Args) {
    ++custom;
    return Value();
  }));
  // Read back before `later` is made, so the last check compares the very object that was
  // installed.
  const rt::Ref<rt::Function> installed = rt::traceFunction();
  auto later = rt::New<gx::LogFrontEnd>();
  later->set_redirectTraces(true);
  later->set_redirectTraces(false);
  EXPECT_EQ(rt::traceFunction().get(), installed.get());
}

// redirectTraces and toggled show their setters; drawDebug and visible only
// store, so a plain write and an accessor write look the same.
TEST_F(FrontEnds, SettersRunInAccessorModeOnly) {
  const Value log(GxG::log);
  const rt::Ref<rt::Function> standard = rt::traceFunction();
  // Stores the flag without running the setter: the field reads true while traces still go through
  // the standard function.
  rt::setField(log, "redirectTraces", true);
  EXPECT_TRUE(GxG::log->redirectTraces);
  EXPECT_EQ(rt::traceFunction().get(), standard.get()) << "a plain write installs nothing";
  // The flag is already true from the plain write, yet the function changes. The setter therefore
  // acts without first comparing the new value with the old one.
  rt::setProperty(log, "redirectTraces", true);
  EXPECT_NE(rt::traceFunction().get(), standard.get());
  rt::setProperty(log, "redirectTraces", false);
  EXPECT_EQ(rt::traceFunction().get(), standard.get());

  const Value debugger(GxG::debugger);
  int32_t calls = 0;
  // One counter serves both signals, so a dispatch of either would show in the final check.
  const auto count = rt::fn([&](rt::Args) {
    ++calls;
    return Value();
  });
  GxG::debugger->visibilityChanged->add(count);
  GxG::debugger->drawDebugChanged->add(count);
  for (const char* name : {"drawDebug", "visible"}) {
    EXPECT_EQ(rt::setProperty(debugger, name, true), Value(true)) << name;
    EXPECT_EQ(rt::getProperty(debugger, name), Value(true)) << name;
    EXPECT_EQ(rt::setProperty(debugger, name, true), Value(true)) << name << ": unchanged, same answer";
    rt::setField(debugger, name, false);
    EXPECT_EQ(rt::field(debugger, name), Value(false)) << name;
  }
  EXPECT_EQ(calls, 0) << "the two signals are never dispatched";
}

TEST_F(FrontEnds, PrecisionOneRoundsTheDebugStringsToOnePlace) {
  // Builds the string anew on each call, so the precision in force at that moment applies: 2.3456
  // gives 2.346 with three places and 2.3 with one.
  auto text = [] { return gx::GxStringUtil::getDebugString({gx::LabelValuePair::weak("x", Value(2.3456))}); };
  EXPECT_EQ(text(), "(x: 2.346)");
  rt::setProperty(Value(GxG::debugger), "precision", 1);
  EXPECT_EQ(text(), "(x: 2.3)");
}

// Every operation that would reach the overlay accepts anything: nothing is
// printed, nothing changes, and addButton answers null.
TEST_F(FrontEnds, OverlayOperationsAcceptAnythingAndDoNothing) {
  // Null, a text, an array, a log style and a number. The five go together as the arguments of
  // each method below, whatever that method declares.
  const Value odd[] = {Value(), Value("text"), Value(rt::newArray({1, 2})), Value(gx::LogStyle::WARNING), Value(7.5)};
  // The methods are listed as names because they are called through the runtime, which also proves
  // that they can be reached that way.
  const std::vector<std::pair<Value, std::vector<const char*>>> calls = {
      {Value(GxG::log), {"add", "warn", "error", "notice", "advanced", "clear"}},
      {Value(GxG::watch),
       {"add", "remove", "addQuick", "removeQuick", "addExpression", "removeExpression", "addMouse", "removeMouse"}},
      {Value(GxG::console), {"registerFunction", "registerObject", "registerClass", "registerEnum"}},
      {Value(GxG::bitmapLog), {"add", "clear", "clearAt", "viewCache"}},
      {Value(GxG::debugger), {"setLayout", "resetLayout", "track", "addTrackerProfile", "removeButton"}},
  };
  // Kept to show that no call on the log switches the redirection on as a side effect.
  const rt::Ref<rt::Function> standard = rt::traceFunction();
  for (const auto& [frontEnd, methods] : calls)
    for (const char* method : methods) EXPECT_EQ(rt::callMethod(frontEnd, method, odd), Value()) << method;
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(rt::traceFunction().get(), standard.get());
  EXPECT_FALSE(GxG::log->redirectTraces);

  EXPECT_EQ(rt::callMethod(Value(GxG::debugger), "addButton", odd), Value());
  // The typed call with fitting arguments, a real bitmap and a real handler, answers null just as
  // the call by name with odd ones does.
  EXPECT_EQ(GxG::debugger->addButton(gx::GxHorizontalAlign::LEFT, rt::New<platform::BitmapData>(2, 2),
                                     rt::fn([](rt::Args) { return Value(); }), true, true),
            nullptr);
  EXPECT_EQ(GxG::debugger->precision, 3);
  EXPECT_FALSE(GxG::debugger->visible);
}

// Field by field, by name: every listed field of two styles.
bool sameFields(const Value& a, const Value& b) {
  // Goes by the field list of `a` alone; a field that just `b` listed would go unnoticed. Both
  // sides are log styles here, so the lists agree.
  for (const std::string& name : rt::fields(a))
    if (!(rt::field(a, name) == rt::field(b, name))) return false;
  // Compared by its own name, so that the result does not depend on whether the field list
  // includes it.
  return rt::field(a, "callbackFunction") == rt::field(b, "callbackFunction");
}

TEST_F(FrontEnds, LogStyles) {
  auto plain = rt::New<gx::LogStyle>();
  EXPECT_TRUE(sameFields(Value(plain), Value(gx::LogStyle::NORMAL)));
  EXPECT_NE(plain, gx::LogStyle::NORMAL);
  // With just a prefix given, the colour and the size keep their defaults.
  auto prefixed = rt::New<gx::LogStyle>("[X] ");
  EXPECT_EQ(prefixed->color, "FFFFFF");
  EXPECT_EQ(prefixed->size, 12);

  struct Row {
    const char* name;
    std::string prefix, color;
    Value sound;
    bool opensConsole;
  };
  // The expected values, one row a style. A null sound means none; the two styles with a sound are
  // also the two that open the console.
  const std::vector<Row> rows = {
      {"NORMAL", "", "FFFFFF", Value(), false},
      {"WARNING", "[WARNING] ", "D9F85C", Value("gx/sounds/beep"), true},
      {"ERROR", "[ERROR] ", "FF8888", Value("gx/sounds/beep"), true},
      {"NOTICE", "[NOTICE] ", "5CF878", Value(), false},
      {"CONSOLE", "> ", "5A96FA", Value(), false},
  };
  const Value cls = rt::resolveClass("gx.system.debug.log.LogStyle");
  // Plain pointers are enough for comparing identity, as the class's static fields keep the styles
  // alive.
  std::vector<rt::Object*> seen;
  for (const Row& r : rows) {
    const Value style = rt::getStatic(cls, r.name);
    ASSERT_TRUE(style.isObject()) << r.name;
    seen.push_back(style.asObject());
    EXPECT_EQ(rt::field(style, "prefix"), Value(r.prefix)) << r.name;
    EXPECT_EQ(rt::field(style, "color"), Value(r.color)) << r.name;
    EXPECT_EQ(rt::field(style, "size"), Value(12)) << r.name;
    EXPECT_EQ(rt::field(style, "errorSound"), r.sound) << r.name;
    EXPECT_EQ(rt::field(style, "openConsole"), Value(r.opensConsole)) << r.name;
    for (const char* off : {"bold", "italic", "underlined"}) EXPECT_EQ(rt::field(style, off), Value(false)) << r.name;
    EXPECT_EQ(rt::field(style, "callbackFunction"), Value()) << r.name;
  }
  // Sorting puts equal pointers side by side, where std::unique finds them; it returns the end
  // just when there is no duplicate.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "five distinct instances";
  // By name with every argument omitted: the defaults.
  EXPECT_TRUE(sameFields(rt::createInstance(cls, {}), Value(gx::LogStyle::NORMAL)));
}

TEST_F(FrontEnds, TrackerProfileTextNamesTheListsOnly) {
  const Value cls = rt::resolveClass("gx.system.debug.watch.TrackerProfile");
  const Value onlyClass = rt::createInstance(cls, std::vector<Value>{rt::resolveClass("gx.system.debug.Window")});
  // An omitted list stays null and prints as "null", not as empty brackets. The class the profile
  // was made for does not appear in the text.
  EXPECT_EQ(onlyClass.toString(), "(variables: null | extensions: null)");
  EXPECT_EQ(rt::field(onlyClass, "variables"), Value());
  auto vars = rt::newArray({"x", "alpha"});
  auto full = rt::New<gx::TrackerProfile>(rt::resolveClass("gx.system.debug.Window"), vars);
  EXPECT_EQ(full->toString(), "(variables: [x,alpha] | extensions: null)");
  EXPECT_EQ(full->variables, vars) << "held, not copied";
}

TEST_F(FrontEnds, LayoutsAreSixSharedValues) {
  const rt::EnumInfo* layouts = rt::resolveEnum("gx.system.debug.GxDebuggerLayout");
  // Stops the test here on a failed look-up, since the next lines go through the pointer.
  ASSERT_NE(layouts, nullptr);
  EXPECT_EQ(layouts->names(), (std::vector<std::string>{"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"}));
  // Each layout is reached by three ways, the converted C++ value, the index and the name, and
  // must be the same object each time. Index 1, for example, has to match the entry found as
  // "MICRO".
  for (int32_t i = 0; i < 6; ++i) {
    const Value v = rt::toValue(gx::GxDebuggerLayout(i));
    EXPECT_EQ(v.as<rt::EnumValue>()->index(), i);
    EXPECT_EQ(v.asObject(), layouts->at(i).asObject());
    EXPECT_EQ(v.asObject(), layouts->find(layouts->names()[size_t(i)]).asObject());
  }
  EXPECT_EQ(rt::toValue(gx::GxDebuggerLayout::MICRO).asObject(), rt::toValue(gx::GxDebuggerLayout::MICRO).asObject());
}

}  // namespace
