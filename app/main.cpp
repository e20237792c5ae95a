// Program entry: boots the runtime and the modules, then runs the game.
#include <cstdio>

#include "app/Boot.h"
#include "runtime/Diagnostics.h"
#include "runtime/Fatal.h"

int main(int, char**) {
  return rt::runGuarded([] {
    app::bootProgram();
    GX_TRACE("VSMarlo: runtime booted; no screen is built yet");
    return 0;
  });
}
