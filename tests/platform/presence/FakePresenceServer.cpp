/*
 * Listens on a Unix stream socket, holds one peer at a time and exchanges frames with it: two
 * little-endian 32-bit words, opcode and body length, then the body. accept() has to succeed
 * before frames can pass; without a peer, reads and sends fail at once. Waits for input go through
 * poll() with a budget in milliseconds, so a quiet client gives false or no frame instead of a
 * hang.
 */
#include "tests/platform/presence/FakePresenceServer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace gxtest {

PresenceFolder::PresenceFolder() {
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) previous_ = old;
  // mkdtemp() writes the final name over the X's, so this has to be a writable array. If it fails,
  // path_ stays empty and the destructor removes nothing.
  char folder[] = "/tmp/gxipc-XXXXXX";
  if (::mkdtemp(folder)) path_ = folder;
  ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

PresenceFolder::~PresenceFolder() {
  if (previous_)
    ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  std::error_code e;
  if (!path_.empty()) std::filesystem::remove_all(path_, e);
}

FakePresenceServer::FakePresenceServer(const std::string& folder, int index)
    : path_(folder + "/discord-ipc-" + std::to_string(index)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the field is copied into a zeroed address, so the path stays terminated; a
  // longer one is cut.
  std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0) {
    ::close(listener_);
    // poll() ignores a negative descriptor, so pending() on a failed server just runs out its
    // time.
    listener_ = -1;
  }
}

FakePresenceServer::~FakePresenceServer() {
  if (peer_ >= 0) ::close(peer_);
  if (listener_ >= 0) ::close(listener_);
  ::unlink(path_.c_str());
}

bool FakePresenceServer::pending(int ms) {
  pollfd p{listener_, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

bool FakePresenceServer::accept(int ms) {
  if (!pending(ms)) return false;
  if (peer_ >= 0) ::close(peer_);
  peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return peer_ >= 0;
}

bool FakePresenceServer::readBytes(size_t count, std::string& out, int ms) {
  // The deadline is set once: bytes that trickle in do not extend it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char chunk[4096];
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{peer_, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) return false;
    // Asks only for what is missing, so the start of a following frame stays in the socket for the
    // next read.
    const ssize_t n = ::recv(peer_, chunk, std::min(sizeof chunk, count - out.size()), 0);
    if (n <= 0) return false;
    out.append(chunk, size_t(n));
  }
  return true;
}

std::optional<FakePresenceServer::Frame> FakePresenceServer::read(int ms) {
  if (peer_ < 0) return std::nullopt;
  std::string head;
  if (!readBytes(8, head, ms)) return std::nullopt;
  auto word = [&](size_t at) {
    uint32_t v = 0;
    // Bytes 05 01 00 00 give 5 + 256 = 261. The uint8_t cast keeps a byte above 0x7F from being
    // sign-extended over the higher bits.
    for (size_t i = 0; i < 4; ++i) v |= uint32_t(uint8_t(head[at + i])) << (8 * i);
    return v;
  };
  Frame f;
  f.opcode = word(0);
  if (!readBytes(word(4), f.body, ms)) return std::nullopt;
  return f;
}

bool FakePresenceServer::sendRaw(const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a closed peer into a false result; SIGPIPE would end the whole
  // test run.
  return peer_ >= 0 && ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool FakePresenceServer::send(uint32_t opcode, const std::string& body) {
  std::string bytes;
  for (uint32_t v : {opcode, uint32_t(body.size())})
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  return sendRaw(bytes + body);
}

void FakePresenceServer::sendReady() {
  send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"1","username":"tester"}},"nonce":null})");
}

bool FakePresenceServer::closedByClient(int ms) {
  if (peer_ < 0) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char chunk[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{peer_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    // Frames the client sent before closing are read and dropped, since the end shows only after
    // them.
    const ssize_t n = ::recv(peer_, chunk, sizeof chunk, 0);
    if (n <= 0) return true;
  }
  return false;
}

}  // namespace gxtest
