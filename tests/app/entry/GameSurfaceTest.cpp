// The by-name surface of every class above the engine (the game's screens,
// play state, data and editor, the modchart host, the mod loader, the widget
// kit and the program's own classes) against its table (surface.txt), as the
// engine's classes are checked against theirs: scripts, the editor and the
// screens reach these members by name, so a member that moves in C++ must
// keep its name, its kind and its access. After a deliberate change,
// GX_UPDATE_SURFACE=1 writes the table from the registrations (read the
// difference before committing it).
#include <gtest/gtest.h>

#include <string>

#include "app/Boot.h"
#include "tests/engine/surface/SurfaceTable.h"

namespace {

constexpr const char* kTable = "tests/app/entry/surface.txt";

// Everything but the runtime's, the platform layer's and the engine's.
bool tabled(const std::string& name) {
  for (const char* lower : {"gx.", "platform.", "platkit.", "stagekit.", "videokit."})
    if (name.rfind(lower, 0) == 0) return false;
  return true;
}

TEST(GameSurface, EveryGameClassAnswersByNameAsItsTableSays) {
  app::bootProgram();
  gxtest::expectSurfaceMatches(kTable, "The by-name surface of the game's classes, from their member tables.",
                               gxtest::surfaceClasses(tabled));
}

}  // namespace
