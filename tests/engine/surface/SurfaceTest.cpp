// Every member of the engine classes' tables (surface.txt) is reachable by
// name with its access: a missing or wrongly read-only member fails here
// instead of in a script, a tween or the debugger's watch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"
#include "tests/engine/core/EngineBoot.h"

namespace {

struct Entry {
  std::string kind, access, name;
  int line = 0;
};
struct ClassTable {
  std::string name;
  std::vector<Entry> members;
};

std::vector<ClassTable> readTable(const std::string& path) {
  std::ifstream in(path);
  std::vector<ClassTable> out;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "class") {
      out.push_back({});
      words >> out.back().name;
      continue;
    }
    Entry e{first, "", "", line};
    if (first == "field" || first == "static") words >> e.access;
    words >> e.name;
    if (!out.empty()) out.back().members.push_back(e);
  }
  return out;
}

// What a member offers by name, or a text saying what it lacks.
std::string check(const rt::ClassInfo& cls, const Entry& e) {
  if (e.kind == "method") {
    const rt::MemberInfo* m = cls.findMember(e.name);
    return m && m->kind == rt::MemberKind::Method ? "" : "no method";
  }
  if (e.kind == "smethod") {
    const rt::StaticInfo* s = cls.findStatic(e.name);
    return s && s->isMethod ? "" : "no class-wide method";
  }
  if (e.kind == "field") {
    const rt::MemberInfo* m = cls.findMember(e.name);
    if (!m || m->kind == rt::MemberKind::Method) return "no field";
    if (!m->load && !m->getter) return "not readable";
    if (e.access == "rw" && !m->store && !m->setter) return "read-only";
    return "";
  }
  if (e.kind == "static") {
    const rt::StaticInfo* s = cls.findStatic(e.name);
    if (!s || s->isMethod) return "no class-wide field";
    if (!s->load && !s->getter) return "not readable";
    if (e.access == "rw" && !s->setter && !(s->load && s->store)) return "read-only";
    return "";
  }
  return "unknown kind " + e.kind;
}

TEST(Surface, EveryTabledMemberIsReachableWithItsAccess) {
  gxtest::bootEngineForTests();
  const std::vector<ClassTable> table = readTable("tests/engine/surface/surface.txt");
  ASSERT_FALSE(table.empty()) << "run from the source root";
  for (const ClassTable& c : table) {
    const rt::ClassInfo* cls = rt::findClassInfo(c.name);
    if (!cls) {
      ADD_FAILURE() << c.name << ": not registered";
      continue;
    }
    for (const Entry& e : c.members) {
      const std::string lack = check(*cls, e);
      EXPECT_EQ(lack, "") << c.name << "." << e.name << " (surface.txt:" << e.line << ")";
    }
  }
  gxtest::resetEngineForTests();
}

}  // namespace
