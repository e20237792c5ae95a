/*
 * Turns registered classes into lines of text and compares them with a table file. surfaceOf
 * renders one class, writeSurfaceTable prints those lines under a class heading, and
 * readSurfaceTable parses the same layout back, so both sides compare as plain strings.
 * expectSurfaceMatches ties these together: an optional rewrite, then the read, then a check in
 * both directions. Writer and reader must keep to one format, because a line spelled differently
 * counts as a mismatch.
 */
#include "tests/engine/surface/SurfaceTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/Registry.h"

namespace gxtest {

namespace {

std::string access(bool writable) { return writable ? "rw " : "r "; }

// What one side has and the other lacks, each line prefixed.
std::string difference(const SurfaceLines& want, const SurfaceLines& have) {
  // Looking lines up in sorted copies makes the order of registration irrelevant: a member that
  // only moved is no difference.
  std::multiset<std::string> a(want.begin(), want.end()), b(have.begin(), have.end());
  std::string text;
  for (const std::string& line : a)
    if (!b.count(line)) text += "\n  tabled, not registered: " + line;
  for (const std::string& line : b)
    if (!a.count(line)) text += "\n  registered, not tabled: " + line;
  return text;
}

const char* kLegend =
    "# \"class <qualified name> : <base or ->\", then its own members, one a line:\n"
    "#   field rw|r <name>      stored field (both modes read it; rw: writable by name)\n"
    "#   prop rw|r <name>       property through accessors (a plain read gives null)\n"
    "#   method <name>          instance method\n"
    "#   static rw|r <name>     class-wide stored field\n"
    "#   sprop rw|r <name>      class-wide property through accessors\n"
    "#   smethod <name>         class-wide method\n"
    "# Inherited members are in the base's table.\n";

}  // namespace

SurfaceLines surfaceOf(const rt::ClassInfo& cls) {
  // The base line must stay first: writeSurfaceTable takes lines[0] as the base and prints the
  // rest as members.
  SurfaceLines out{"base " + (cls.base() ? cls.base()->name() : std::string("-"))};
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

std::map<std::string, SurfaceLines> readSurfaceTable(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, SurfaceLines> out;
  std::string text, current;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "class") {
      std::string colon, base;
      words >> current >> colon >> base;
      // Indexing creates the entry, so a class with no members of its own still counts as tabled.
      // The colon is read only to step over it.
      out[current].push_back("base " + base);
      continue;
    }
    std::string rest;
    // The rest of the line keeps its leading space, so "  field rw x" splits into "field" and " rw
    // x" and joins again as "field rw x", just as surfaceOf spells it.
    std::getline(words, rest);
    out[current].push_back(first + rest);
  }
  return out;
}

std::vector<const rt::ClassInfo*> surfaceClasses(const std::function<bool(const std::string&)>& tabled) {
  std::vector<const rt::ClassInfo*> out;
  for (const rt::ClassInfo* c : rt::registeredClasses())
    if (tabled(c->name())) out.push_back(c);
  return out;
}

void writeSurfaceTable(const std::string& path, const std::string& heading,
                       const std::vector<const rt::ClassInfo*>& classes) {
  std::ofstream out(path);
  out << "# " << heading << "\n" << kLegend;
  for (const rt::ClassInfo* c : classes) {
    const SurfaceLines lines = surfaceOf(*c);
    // Cuts off the five characters of "base ".
    out << "\nclass " << c->name() << " : " << lines[0].substr(5) << "\n";
    for (size_t i = 1; i < lines.size(); ++i) out << "  " << lines[i] << "\n";
  }
}

void expectSurfaceMatches(const std::string& path, const std::string& heading,
                          const std::vector<const rt::ClassInfo*>& classes) {
  // The rewrite comes before the read, and its stream is closed on return, so the same run already
  // compares with the new file.
  if (std::getenv("GX_UPDATE_SURFACE")) writeSurfaceTable(path, heading, classes);
  const std::map<std::string, SurfaceLines> table = readSurfaceTable(path);
  // A file that can't be opened reads as an empty map and stops here, instead of reporting each
  // class as untabled.
  ASSERT_FALSE(table.empty()) << path << ": run from the source root";
  std::set<std::string> seen;
  for (const rt::ClassInfo* c : classes) {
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
}

}  // namespace gxtest
