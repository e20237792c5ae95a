/*
 * Gives each replay test its own process-wide surroundings and puts the folder and time zone back
 * afterwards. The base fixture is set up first and torn down last, so the changes made here stay
 * within its lifetime.
 */
#include "ReplayFixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "game/data/WallClock.h"
#include "game/play/SongSetup.h"
#include "platform/json/JsonReader.h"

namespace gametest {

void ReplayTest::SetUp() {
  DataTest::SetUp();
  oldCwd_ = std::filesystem::current_path();
  std::filesystem::create_directories(replayFolder());
  std::filesystem::current_path(storage);
  // Copied before setenv can overwrite the text. An unset TZ leaves oldTz_ empty, which tells
  // TearDown to unset it again.
  if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
  setenv("TZ", "UTC", 1);
  tzset();
  game::setWallClockForTests([] { return kClock; });
  game::songSetup().setSong(platform::JsonReader::parse(R"({"song": "Test Song", "bpm": 120, "speed": 2.2})").as<rt::Record>());
  bindSave();
}

void ReplayTest::TearDown() {
  std::filesystem::current_path(oldCwd_);
  if (oldTz_) setenv("TZ", oldTz_->c_str(), 1);
  else unsetenv("TZ");
  tzset();
  DataTest::TearDown();
}

std::string ReplayTest::fileText(const std::string& name) const {
  std::ifstream in(replayFolder() / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void ReplayTest::writeFile(const std::string& name, const std::string& text) const {
  std::ofstream(replayFolder() / name, std::ios::binary) << text;
}

}  // namespace gametest
