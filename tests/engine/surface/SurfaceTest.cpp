// The by-name surface of every engine class against its table (surface.txt):
// a missing member, a wrongly read-only one, a property where a stored field
// belongs, or a class that is not tabled fails here instead of in a script,
// a tween or the debugger's watch. After a deliberate change,
// GX_UPDATE_SURFACE=1 writes the table from the registrations (read the
// difference before committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/addons/Boot.h"
#include "engine/helpers/Boot.h"
#include "engine/math/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/ui/Boot.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"
#include "tests/engine/core/EngineBoot.h"

namespace {

constexpr const char* kTable = "tests/engine/surface/surface.txt";

// One member as the table writes it: "field rw x", "method kill", ...
using Lines = std::vector<std::string>;

// The engine's classes.
bool tabled(const std::string& name) { return name.rfind("gx.", 0) == 0; }

// Every engine module, so that every engine class is registered.
void bootWholeEngine() {
  gxtest::bootEngineForTests();
  gx::bootMath();
  gx::bootTweens();
  gx::bootAddons();
  gx::bootHelpers();
  gx::bootUi();
}

std::string access(bool writable) { return writable ? "rw " : "r "; }

Lines surfaceOf(const rt::ClassInfo& cls) {
  Lines out{"base " + (cls.base() ? cls.base()->name() : std::string("-"))};
  for (const rt::MemberInfo& m : cls.ownMembers()) {
    switch (m.kind) {
      case rt::MemberKind::Method: out.push_back("method " + m.name); break;
      case rt::MemberKind::Field:
        // Stored: both modes read it.
        out.push_back("field " + access(m.store || m.setter) + m.name);
        break;
      default:
        // Accessors only: a plain read gives null.
        out.push_back("prop " + access(bool(m.setter)) + m.name);
        break;
    }
  }
  for (const rt::StaticInfo& s : cls.ownStatics()) {
    if (s.isMethod) out.push_back("smethod " + s.name);
    else if (s.load) out.push_back("static " + access(s.setter || s.store) + s.name);
    else out.push_back("sprop " + access(bool(s.setter)) + s.name);
  }
  return out;
}

std::map<std::string, Lines> readTable(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, Lines> out;
  std::string text, current;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "class") {
      std::string colon, base;
      words >> current >> colon >> base;
      out[current].push_back("base " + base);
      continue;
    }
    std::string rest;
    std::getline(words, rest);
    out[current].push_back(first + rest);
  }
  return out;
}

std::vector<const rt::ClassInfo*> engineClasses() {
  std::vector<const rt::ClassInfo*> out;
  for (const rt::ClassInfo* c : rt::registeredClasses())
    if (tabled(c->name())) out.push_back(c);
  return out;
}

void writeTable(const std::string& path) {
  std::ofstream out(path);
  out << "# The by-name surface of the engine classes, from their member tables.\n"
         "# \"class <qualified name> : <base or ->\", then its own members, one a line:\n"
         "#   field rw|r <name>      stored field (both modes read it; rw: writable by name)\n"
         "#   prop rw|r <name>       property through accessors (a plain read gives null)\n"
         "#   method <name>          instance method\n"
         "#   static rw|r <name>     class-wide stored field\n"
         "#   sprop rw|r <name>      class-wide property through accessors\n"
         "#   smethod <name>         class-wide method\n"
         "# Inherited members are in the base's table.\n";
  for (const rt::ClassInfo* c : engineClasses()) {
    const Lines lines = surfaceOf(*c);
    out << "\nclass " << c->name() << " : " << lines[0].substr(5) << "\n";
    for (size_t i = 1; i < lines.size(); ++i) out << "  " << lines[i] << "\n";
  }
}

// What one side has and the other lacks, each line prefixed.
std::string difference(const Lines& want, const Lines& have) {
  std::multiset<std::string> a(want.begin(), want.end()), b(have.begin(), have.end());
  std::string text;
  for (const std::string& line : a)
    if (!b.count(line)) text += "\n  tabled, not registered: " + line;
  for (const std::string& line : b)
    if (!a.count(line)) text += "\n  registered, not tabled: " + line;
  return text;
}

TEST(Surface, EveryEngineClassAnswersByNameAsItsTableSays) {
  bootWholeEngine();
  if (std::getenv("GX_UPDATE_SURFACE")) writeTable(kTable);
  const std::map<std::string, Lines> table = readTable(kTable);
  ASSERT_FALSE(table.empty()) << "run from the source root";
  std::set<std::string> seen;
  for (const rt::ClassInfo* c : engineClasses()) {
    seen.insert(c->name());
    auto it = table.find(c->name());
    if (it == table.end()) {
      ADD_FAILURE() << c->name() << ": registered, not tabled";
      continue;
    }
    EXPECT_EQ(difference(it->second, surfaceOf(*c)), "") << c->name();
  }
  for (const auto& [name, lines] : table)
    if (!seen.count(name)) ADD_FAILURE() << name << ": tabled, not registered";
  gxtest::resetEngineForTests();
}

}  // namespace
