#pragma once
// Replay tests: the working directory is a temporary folder holding the
// replay folder, local time is UTC, the wall clock stands still, and a
// small chart is being played.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/Replay.h"

namespace gametest {

class ReplayTest : public DataTest {
 protected:
  // 2021-07-29 18:05:09 UTC.
  static constexpr double kClock = 1627581909000;

  void SetUp() override;
  void TearDown() override;

  std::filesystem::path replayFolder() const { return storage / "assets" / "replays"; }
  std::string fileText(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path oldCwd_;
  std::optional<std::string> oldTz_;
};

}  // namespace gametest
