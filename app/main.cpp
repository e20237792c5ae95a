// Program entry: boots the runtime and the modules, then runs the program
// until its window closes.
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "platform/app/MessageBox.h"
#include "runtime/Fatal.h"

int main(int argc, char** argv) {
  // Unhandled errors end the program through a message box captioned "Error".
  platform::installFatalMessageBox();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rt::runGuarded([&] {
    app::bootProgram();
    return app::ApplicationMain::run(args);
  });
}
