#pragma once
// Rich presence: the texts a chat client shows about the song being played.
// The client itself comes with the program entry; until one is installed
// presence goes nowhere. Tests install a recording one.
#include <memory>
#include <string>

namespace game {

class PresenceClient {
 public:
  virtual ~PresenceClient() = default;
  virtual void changePresence(const std::string& details, const std::string& state, const std::string& smallImageKey,
                              bool hasStartTimestamp, double endTimestamp) = 0;
  // The client's start (the title screen's first creation) and its end (the
  // application's exit).
  virtual void initialize() {}
  virtual void shutdown() {}
};

class DiscordClient {
 public:
  // Passed on to the installed client.
  static void initialize();
  static void shutdown();
  // With the start-time flag the start time is now; a positive end time (ms)
  // ends that long after it.
  static void changePresence(const std::string& details, const std::string& state,
                             const std::string& smallImageKey = "", bool hasStartTimestamp = false,
                             double endTimestamp = 0);
  // The client in use (null: none); returns the one it replaces.
  static std::shared_ptr<PresenceClient> install(std::shared_ptr<PresenceClient> client);
};

}  // namespace game
