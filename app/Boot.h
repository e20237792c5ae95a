#pragma once
// The program's start-up sequence: every module's class-wide values are set up
// here, in a fixed order, before anything else runs (nothing relies on static
// initialisation across files).
namespace app {

void bootProgram();

}  // namespace app
