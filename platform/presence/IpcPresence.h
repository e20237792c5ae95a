#pragma once
// A client of the local desktop chat client's rich-presence socket: a Unix
// stream socket "discord-ipc-0" ... "-9" in the socket folder, frames of an
// opcode and a length (uint32 little-endian each) followed by UTF-8 JSON.
// Only process() does IO; setActivity() may be called from any thread while
// process() runs on another. The callbacks run inside process(), on its
// thread, with no lock held (they may call setActivity()).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// What the peer shows. Empty texts and zero timestamps are left out.
struct PresenceActivity {
  std::string details;
  std::string state;
  std::string largeImageKey;
  std::string largeImageText;
  std::string smallImageKey;
  std::string smallImageText;
  int64_t startTimestamp = 0;  // seconds since 1970-01-01 UTC
  int64_t endTimestamp = 0;
};

struct PresenceHandlers {
  std::function<void()> onReady;
  std::function<void(int32_t code, const std::string& message)> onError;
  std::function<void(int32_t code, const std::string& message)> onDisconnected;
};

class IpcPresence {
 public:
  enum Opcode : uint32_t { HANDSHAKE = 0, FRAME = 1, CLOSE = 2, PING = 3, PONG = 4 };
  // An incoming frame longer than this closes the connection.
  static constexpr uint32_t MAX_FRAME = 64 * 1024;
  // How long a write may wait for room in the socket before the connection
  // is dropped.
  static constexpr int WRITE_POLL_MS = 100;
  static constexpr int SOCKET_COUNT = 10;
  // The code onError gets for an identifier that is not 18 decimal digits.
  static constexpr int32_t BAD_CLIENT_ID = -1;

  IpcPresence(std::string clientId, PresenceHandlers handlers);
  ~IpcPresence();
  IpcPresence(const IpcPresence&) = delete;
  IpcPresence& operator=(const IpcPresence&) = delete;

  // Keeps the record as the newest one to send (replacing an unsent one).
  void setActivity(const PresenceActivity& activity);
  // Connects when not connected, reads what has arrived, runs the callbacks,
  // then sends the newest pending record once the peer is ready.
  void process();
  // Closes the connection; the caller keeps process() from running meanwhile.
  void close();
  bool ready() const { return ready_; }
  bool connected() const { return fd_ >= 0; }

  // The first set of $XDG_RUNTIME_DIR, $TMPDIR, $TMP, $TEMP; else "/tmp".
  static std::string socketFolder();
  static std::string socketPath(int index);
  static bool validClientId(const std::string& id);
  // The SET_ACTIVITY command as sent (invalid UTF-8 replaced).
  static std::string activityCommand(const PresenceActivity& activity, int64_t pid, uint64_t nonce);
  // One frame's bytes.
  static std::string frame(uint32_t opcode, const std::string& body);

 private:
  enum class Link { Idle, NoSocket, Connected, Ready, Closed };
  bool connect();
  bool readFrames();
  bool takeFrames();
  bool handle(uint32_t opcode, const std::string& body);
  bool write(uint32_t opcode, const std::string& body);
  void sendPending();
  void drop(const std::string& why);
  void note(Link link, const std::string& line);

  std::string clientId_;
  PresenceHandlers handlers_;
  bool validId_ = false;
  bool idReported_ = false;
  int fd_ = -1;
  bool ready_ = false;
  Link link_ = Link::Idle;
  std::string input_;
  uint64_t nonce_ = 0;
  std::mutex pendingMutex_;
  std::optional<PresenceActivity> pending_;
};

}  // namespace platform
