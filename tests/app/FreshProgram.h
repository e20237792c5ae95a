#pragma once
// The start of an in-process run of the real program, shared by the walks:
// the program booted afresh in this process, with sounds on the silent
// output and its storage in a folder of the run's own.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "game/screens/Boot.h"

namespace apptest {

// Boots the program for one run and answers its storage folder
// (<temp>/<prefix>-<pid>, set as GX_STORAGE_DIR).
inline std::filesystem::path startFreshProgram(const std::string& storagePrefix) {
#if defined(__SANITIZE_ADDRESS__)
  // The window system and OpenAL's start-up leave a few bytes in libraries
  // that are unloaded before the leak check, so no suppression can name them.
  __lsan_disable();
#endif
  // An earlier run's game object outlives it, and the frame broadcast would
  // still update its screen during this run's first frames: it stops here.
  if (rt::Ref<gx::GxState> last = gx::GxG::get_state()) last->set_active(false);
  app::bootProgram();
  // A fresh process: no game object yet, and no input manager of an earlier
  // run in the facade (the new game's keyboard would not be added beside it).
  gx::GxG::resetStatics();
  game::resetScreens();
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::filesystem::path storage =
      std::filesystem::temp_directory_path() / (storagePrefix + "-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  return storage;
}

}  // namespace apptest
