#pragma once
// The play-state tests: the game data fixture (engine, save, recording main
// object, statics reset) plus the shipped content registered under its ids,
// a game object for the cameras and sounds, a recording presence client and
// a diagnostics capture.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/play/DiscordClient.h"
#include "tests/game/data/DataFixture.h"

namespace game {
class PlayState;
}  // namespace game

namespace gametest {

struct PresenceCall {
  std::string details;
  std::string state;
  std::string smallImageKey;
  bool hasStartTimestamp = false;
  double endTimestamp = 0;
};

class RecPresence : public game::PresenceClient {
 public:
  void changePresence(const std::string& details, const std::string& state, const std::string& smallImageKey,
                      bool hasStartTimestamp, double endTimestamp) override {
    calls.push_back({details, state, smallImageKey, hasStartTimestamp, endTimestamp});
  }
  std::vector<PresenceCall> calls;
};

// A working folder that mirrors the project's through links, except that
// assets/data and its song folders, and assets/replays, are folders of their
// own: a song start writes its offset file there and a song's end its replay,
// never into the shared tree. Back to the old
// folder (and the copy removed) at the end.
class WorkingCopy {
 public:
  WorkingCopy();
  ~WorkingCopy();
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path root_;
};

class PlayTest : public DataTest {
 protected:
  PlayTest();
  ~PlayTest() override;
  void SetUp() override;
  void TearDown() override;

  // A chart record as the loader gives it, from JSON text.
  static rt::Ref<rt::Record> chart(const std::string& json);
  // A chart named song with the given extra fields (JSON members, no braces).
  static rt::Ref<rt::Record> chartOf(const std::string& song, const std::string& extra = "");
  // A new play state, created (the diagnostic lines go to lines).
  rt::Ref<game::PlayState> created(std::vector<std::string>* lines = nullptr);
  // The asset ids of the state's members in order ("" for one without a graphic
  // of a file), with their class names for the others.
  static std::vector<std::string> memberNames(game::PlayState& state);

  int32_t updateRate = 60;  // of the game object; set before SetUp
  std::unique_ptr<WorkingCopy> workingCopy;
  std::shared_ptr<RecPresence> presence;
  std::vector<rt::Ref<game::PlayState>> states;  // destroyed at tear-down
};

}  // namespace gametest
