#pragma once
// The local chat client's side of the presence socket, for tests: a Unix
// stream socket "discord-ipc-<n>" in a temporary folder that the fixture
// makes $XDG_RUNTIME_DIR. Driven from the test's own thread; every wait is
// bounded.
#include <cstdint>
#include <optional>
#include <string>

namespace gxtest {

// A temporary folder as $XDG_RUNTIME_DIR for the object's life (the old
// value comes back after it).
class PresenceFolder {
 public:
  PresenceFolder();
  ~PresenceFolder();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

class FakePresenceServer {
 public:
  struct Frame {
    uint32_t opcode = 0;
    std::string body;
  };

  explicit FakePresenceServer(const std::string& folder, int index = 0);
  ~FakePresenceServer();

  bool listening() const { return listener_ >= 0; }
  // Takes one waiting connection.
  bool accept(int ms = 2000);
  bool connected() const { return peer_ >= 0; }
  // One whole frame, or nothing within the time.
  std::optional<Frame> read(int ms = 2000);
  bool send(uint32_t opcode, const std::string& body);
  bool sendRaw(const std::string& bytes);
  // Whether the client has closed its end (the read side sees the end).
  bool closedByClient(int ms = 2000);
  void sendReady();
  // Whether any connection is waiting to be taken.
  bool pending(int ms = 0);

 private:
  bool readBytes(size_t count, std::string& out, int ms);

  std::string path_;
  int listener_ = -1;
  int peer_ = -1;
};

}  // namespace gxtest
