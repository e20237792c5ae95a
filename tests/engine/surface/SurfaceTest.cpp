// The by-name surface of every engine class against its table (surface.txt):
// a missing member, a wrongly read-only one, a property where a stored field
// belongs, or a class that is not tabled fails here instead of in a script,
// a tween or the debugger's watch. After a deliberate change,
// GX_UPDATE_SURFACE=1 writes the table from the registrations (read the
// difference before committing it).
#include <gtest/gtest.h>

#include <string>

#include "engine/addons/Boot.h"
#include "engine/helpers/Boot.h"
#include "engine/math/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/ui/Boot.h"
#include "tests/engine/core/EngineBoot.h"
#include "tests/engine/surface/SurfaceTable.h"

namespace {

constexpr const char* kTable = "tests/engine/surface/surface.txt";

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

TEST(Surface, EveryEngineClassAnswersByNameAsItsTableSays) {
  bootWholeEngine();
  gxtest::expectSurfaceMatches(kTable, "The by-name surface of the engine classes, from their member tables.",
                               gxtest::surfaceClasses(tabled));
  gxtest::resetEngineForTests();
}

}  // namespace
