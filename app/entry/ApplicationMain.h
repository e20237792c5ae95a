#pragma once
// The road from the process entry to the game: the application and its meta
// data, the window, the loading screen while the catalogue's libraries load,
// then the root sprite. One function, so that in-process tests and benchmarks
// run the real start-up with hooks of their own.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "runtime/Value.h"

namespace app {

struct ProgramHooks {
  // No window system: the headless application, no drawing and no sound.
  bool headless = false;
  // The clock of the window's application (null: the system's); a manual
  // clock makes every frame one fixed step.
  std::shared_ptr<platform::Clock> clock;
  // The configuration record handed to the entry (null: none).
  rt::Value config;
  // Once, after the first frame has been drawn and shown.
  std::function<void(platform::Application&)> firstFrame;
  // Every frame, before the frame's events are handled: a test's chance to
  // queue OS events (keys, a close) on the application.
  std::function<void(platform::Application&)> injectEvents;
  // Checked every frame; true ends the run as a closed window would.
  std::function<bool()> stopRequested;
  // Asked every frame after the first (which is always drawn): false skips
  // the frame's GPU submit and present, while its events, the game's update
  // and the game's own draw run as ever. A walk whose checks read few of its
  // frames draws only those. Null: every frame is drawn.
  std::function<bool()> drawFrame;
  // The start-up's steps as they happen: "start", the stage events
  // "resize" and "fullScreen" it dispatches.
  std::function<void(const std::string&)> trace;
};

class ApplicationMain {
 public:
  // The application's meta data, in the order it is filled.
  static const std::vector<std::pair<std::string, std::string>>& meta();

  // args: the program's arguments after its name. Returns the exit code.
  static int run(const std::vector<std::string>& args, const ProgramHooks& hooks = ProgramHooks());
};

}  // namespace app
