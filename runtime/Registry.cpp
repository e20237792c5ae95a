/*
 * Keeps two name-to-record maps, one for classes and one for enumerations, behind a single mutex,
 * so registration and lookup may run on different threads. The maps store the pointers they are
 * given, so a registered record must stay alive as long as it can be looked up.
 */
#include "runtime/Registry.h"

#include <map>
#include <mutex>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace rt {
namespace {
struct Tables {
  std::mutex mutex;
  // std::less<> lets a string_view be looked up without building a std::string first.
  std::map<std::string, const ClassInfo*, std::less<>> classes;
  std::map<std::string, const EnumInfo*, std::less<>> enums;
};
Tables& tables() {
  // Built on first use and never destroyed, so registering during static initialization and
  // lookups during shutdown both find live tables.
  static Tables* t = new Tables();  // lives for the whole run
  return *t;
}
}  // namespace

void registerClassInfo(const ClassInfo* info) {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  // emplace keeps the first record under a name and ignores later ones. name() runs under the
  // lock, so it must not call back into the registry.
  t.classes.emplace(info->name(), info);
}

void registerEnumInfo(const EnumInfo* info) {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  t.enums.emplace(info->name(), info);
}

const ClassInfo* findClassInfo(std::string_view name) {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  auto it = t.classes.find(name);
  return it == t.classes.end() ? nullptr : it->second;
}

const EnumInfo* findEnumInfo(std::string_view name) {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  auto it = t.enums.find(name);
  return it == t.enums.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> registeredClasses() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  // Callers get a snapshot they can walk without holding the lock.
  std::vector<const ClassInfo*> out;
  out.reserve(t.classes.size());
  for (const auto& entry : t.classes) out.push_back(entry.second);
  return out;
}

}  // namespace rt
