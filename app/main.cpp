// Program entry: boots the runtime and the modules, then runs the game.
#include <cstdio>

#include "app/Boot.h"
#include "platform/app/MessageBox.h"
#include "runtime/Diagnostics.h"
#include "runtime/Fatal.h"

int main(int, char**) {
  // Unhandled errors end the program through a message box captioned "Error".
  platform::installFatalMessageBox();
  return rt::runGuarded([] {
    app::bootProgram();
    GX_TRACE("VSMarlo: runtime booted; no screen is built yet");
    return 0;
  });
}
