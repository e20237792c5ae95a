/*
 * Keeps one process-wide count per kind of diagnostic line, which endScript reports and then
 * empties so the next script starts from zero.
 */
#include "game/modchart/ScriptLines.h"

#include <map>

#include "runtime/Diagnostics.h"

namespace game::scriptlines {

namespace {

std::map<std::string, int64_t, std::less<>>& counts() {
  static auto* c = new std::map<std::string, int64_t, std::less<>>();
  return *c;
}

}  // namespace

bool allow(std::string_view kind) {
  auto& all = counts();
  auto it = all.find(kind);
  if (it == all.end()) it = all.emplace(std::string(kind), 0).first;
  // The count grows on refusals too: with a limit of 10, the eleventh call gets false and
  // endScript reports 1 more line.
  return ++it->second <= MAX_PER_KIND;
}

void endScript(const std::string& script) {
  for (const auto& [kind, count] : counts())
    if (count > MAX_PER_KIND)
      GX_TRACE("modchart " + script + ": " + std::to_string(count - MAX_PER_KIND) + " more lines \"" + kind +
               "\" were not written (past the first " + std::to_string(MAX_PER_KIND) + ")");
  reset();
}

void reset() { counts().clear(); }

}  // namespace game::scriptlines
