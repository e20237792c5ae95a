#pragma once
// Rich presence: the texts the local chat client shows about what the player
// is doing. DiscordClient's statics go to the installed PresenceClient; the
// program's own is RpcPresenceClient (installed from the start), tests
// install a recording one.
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
class IpcPresence;
struct PresenceActivity;
}  // namespace platform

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
  // The application identifier registered with the chat client: 18 decimal
  // digits. A program setting, empty by default: while empty, rich presence
  // does nothing at all (no worker, no socket, no line).
  static std::string clientID;

  // Passed on to the installed client.
  static void shutdown();
  // The peer is ready: the menus' record ("In the Menus", no state, no
  // small image, no timestamps). The program's client does the same on its
  // worker, to itself.
  static void onReady();
  // The worker's event lines.
  static void onError(int32_t code, const std::string& message);
  static void onDisconnected(int32_t code, const std::string& message);
  static void initialize();
  // With the start-time flag the start time is now; a positive end time (ms)
  // ends that long after it. An empty state is none.
  static void changePresence(const std::string& details, const std::string& state,
                             const std::string& smallImageKey = "", bool hasStartTimestamp = false,
                             double endTimestamp = 0);
  // The client in use (null: none); returns the one it replaces.
  static std::shared_ptr<PresenceClient> install(std::shared_ptr<PresenceClient> client);

  // The record changePresence sends: start = now (wall clock, ms) with the
  // flag, else 0; a positive end is offset by the start; both in whole
  // seconds, truncated toward zero.
  static platform::PresenceActivity presenceRecord(const std::string& details, const std::string& state,
                                                   const std::string& smallImageKey, bool hasStartTimestamp,
                                                   double endTimestamp);
  static void resetStatics();
};

// The program's client: a worker thread that runs the socket client's
// process() every interval for the rest of the run. changePresence only keeps
// the newest record (no IO); shutdown stops, wakes and joins the worker and
// then closes the socket, so the two never overlap.
class RpcPresenceClient : public PresenceClient {
 public:
  static constexpr std::chrono::milliseconds INTERVAL{2000};
  // Without a worker the caller drives process() (tests).
  explicit RpcPresenceClient(bool worker = true, std::chrono::milliseconds interval = INTERVAL);
  ~RpcPresenceClient() override;

  void initialize() override;
  void changePresence(const std::string& details, const std::string& state, const std::string& smallImageKey,
                      bool hasStartTimestamp, double endTimestamp) override;
  void shutdown() override;
  // One pass of the worker's loop; only on the worker (or, without one, the
  // caller's thread).
  void process();
  bool started() const { return started_; }

 private:
  void workerLoop();
  void onReady();

  const bool useWorker_;
  const std::chrono::milliseconds interval_;
  bool started_ = false;
  bool stopped_ = false;
  std::unique_ptr<platform::IpcPresence> ipc_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace game
