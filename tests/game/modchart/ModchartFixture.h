#pragma once
// The modchart tests: a bare play state (probe singers, eight test arrows, a
// HUD camera) as the running instance, the host's module booted, a test
// clock for the time limits that moves 1 ms at every reading, and helpers
// that write a song's script into the working copy and start its host.
#include <filesystem>
#include <string>
#include <vector>

#include "game/modchart/ModchartState.h"
#include "tests/game/play/PlayProbe.h"

namespace gametest {

// A grey 8-bit PNG file's bytes (stored deflate blocks).
std::string pngOf(int32_t width, int32_t height);

class ModchartTest : public PlayProbeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The song's data folder in the working copy (made when missing).
  std::filesystem::path songDir(const std::string& folder = "mod-test");
  // Writes the script of the song "Mod Test" and makes its host, as the
  // countdown does (then "start" with the folder name). Lines to lines.
  // A chart of that song already in PlayState.SONG is kept.
  rt::Ref<game::ModchartState> start(const std::string& script, const std::string& song = "Mod Test");
  // The host of the chart in PlayState.SONG, writing no script.
  rt::Ref<game::ModchartState> startOnly();
  // Runs code in the running script (as a hook named "__test"); the status.
  int32_t run(const std::string& code);
  // A global read back as getVar does.
  rt::Value global(const std::string& name, const char* type = nullptr);
  // Calls a hook.
  int32_t hook(const std::string& name, std::vector<rt::Value> args = {});
  // Lines written since the last call (and those traced by start).
  std::vector<std::string> takeLines();
  // A grey PNG file of the given size in the song's folder.
  void writePng(const std::string& name, int32_t width, int32_t height, const std::string& folder = "mod-test");

  double now = 0;
  rt::Ref<game::ModchartState> host;
  std::vector<std::string> lines;
};

}  // namespace gametest
