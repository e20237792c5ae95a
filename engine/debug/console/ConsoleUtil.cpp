/*
 * Turns command text into a tree and the tree into a value, through one static parser and one
 * static interpreter that the operations share. init must run before commands are parsed or run or
 * aliases registered, and running it again replaces both objects. Text passes from parseCommand to
 * runExpr, while registered aliases go into the interpreter's variables, where later commands find
 * them. getFields needs neither object, as it works from the value's class information.
 */
#include "engine/debug/console/ConsoleUtil.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/LogStyle.h"
#include "engine/util/GxStringUtil.h"
#include "runtime/Enum.h"

namespace gx {

rt::Ref<command::Parser> ConsoleUtil::parser;
rt::Ref<Interp> ConsoleUtil::interp;

namespace {

constexpr const char* kNotInitialised = "ConsoleUtil.init has not run";

// Null has to be let through before the object test, since it has no kind to ask for. Functions
// are turned away here because registerFunction is their way in.
bool publishable(const rt::Value& v) {
  if (v.isNull() || v.isString()) return true;
  return v.isObject() && v.objectKind() != rt::ObjectKind::Function && v.objectKind() != rt::ObjectKind::EnumValue;
}

// The member names of an object's class and its bases, each once.
std::vector<std::string> memberNames(const rt::ClassInfo& info) {
  std::vector<std::string> names;
  // Walks from the class itself up to its bases, so a member that a subclass redefines keeps the
  // place of its first appearance.
  for (const rt::ClassInfo* c = &info; c; c = c->base())
    for (std::string& name : c->memberNames())
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  return names;
}

std::vector<std::string> collectFields(const rt::Value& value) {
  // Class values and enumerations are tested before the general object case, which would otherwise
  // list the members of their runtime class instead of their statics or constructors.
  if (auto* cls = value.as<rt::ClassValue>()) return cls->info() ? cls->info()->staticNames() : std::vector<std::string>{};
  if (auto* enumeration = value.as<rt::EnumClass>()) return enumeration->info()->names();
  if (value.isObject() && publishable(value)) return memberNames(value.asObject()->classInfo());
  return {};
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool isAccessor(const std::string& name) { return name.rfind("get_", 0) == 0 || name.rfind("set_", 0) == 0; }

}  // namespace

void ConsoleUtil::init() {
  parser = rt::New<command::Parser>();
  parser->allowJSON = true;
  parser->allowTypes = true;
  interp = rt::New<Interp>();
}

rt::Ref<command::Expr> ConsoleUtil::parseCommand(std::string command) {
  if (!parser) throw rt::Error(kNotInitialised);
  // A second final ";" may stay, as the parser accepts one too: "x;;" is parsed as "x;". A lone
  // ";" becomes an empty command, which the parser refuses.
  if (!command.empty() && command.back() == ';') command.pop_back();
  return parser->parseString(command);
}

rt::Value ConsoleUtil::runCommand(const std::string& command) { return runExpr(parseCommand(command)); }

rt::Value ConsoleUtil::runExpr(const rt::Ref<command::Expr>& expr) { return requireInterp().expr(expr); }

void ConsoleUtil::registerObject(const std::string& alias, const rt::Value& object) {
  // The interpreter is asked for before the value is looked at, so a call before init raises even
  // for a value that would be ignored.
  Interp& in = requireInterp();
  if (publishable(object)) in.variables->set(alias, object);
}

void ConsoleUtil::registerFunction(const std::string& alias, const rt::Value& function) {
  Interp& in = requireInterp();
  if (function.isFunction()) in.variables->set(alias, function);
}

std::vector<std::string> ConsoleUtil::getFields(const rt::Value& value) {
  std::vector<std::string> collected = collectFields(value);
  if (auto at = std::find(collected.begin(), collected.end(), "__constructs__"); at != collected.end())
    collected.erase(at);
  std::vector<std::string> filtered;
  for (const std::string& name : collected) {
    if (!isAccessor(name)) {
      filtered.push_back(name);
      continue;
    }
    // Both prefixes are four characters long. From get_x, set_x and y, the first gives x, the
    // second finds x already taken, and the result is x and y.
    std::string property = name.substr(4);
    // The search in collected covers a property that is itself a member: it is added by its own
    // turn in the loop, perhaps later, and must not appear twice.
    if (!contains(collected, property) && !contains(filtered, property)) filtered.push_back(std::move(property));
  }
  return sortFields(filtered);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& fields) {
  std::vector<std::string> plain, underscored;
  // Searching backwards from position 0 tests the first character alone, so "a_b" counts as plain.
  // The names _b, C and a come out as a, C, _b.
  for (const std::string& name : fields) (name.rfind('_', 0) == 0 ? underscored : plain).push_back(name);
  GxStringUtil::sortAlphabetically(plain);
  GxStringUtil::sortAlphabetically(underscored);
  plain.insert(plain.end(), underscored.begin(), underscored.end());
  return plain;
}

void ConsoleUtil::log(const rt::Value& data) {
  // Without a log the data is dropped silently.
  if (GxG::log) GxG::log->advanced(rt::Value(rt::newArray({data})), LogStyle::CONSOLE);
}

void ConsoleUtil::resetForTests() {
  parser = nullptr;
  interp = nullptr;
}

Interp& ConsoleUtil::requireInterp() {
  if (!interp) throw rt::Error(kNotInitialised);
  return *interp;
}

GX_DEFINE_CLASS(ConsoleUtil, "gx.system.debug.console.ConsoleUtil") {
  c.staticField("parser", &ConsoleUtil::parser)
      .staticField("interp", &ConsoleUtil::interp)
      .staticMethod("init", &ConsoleUtil::init)
      .staticMethod("parseCommand", &ConsoleUtil::parseCommand)
      .staticMethod("runCommand", &ConsoleUtil::runCommand)
      .staticMethod("runExpr", &ConsoleUtil::runExpr)
      .staticMethod("registerObject", &ConsoleUtil::registerObject)
      .staticMethod("registerFunction", &ConsoleUtil::registerFunction)
      .staticMethod("getFields", &ConsoleUtil::getFields)
      .staticMethod("sortFields", &ConsoleUtil::sortFields)
      .staticMethod("log", &ConsoleUtil::log);
}

}  // namespace gx
