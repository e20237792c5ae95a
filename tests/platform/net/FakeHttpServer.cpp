/*
 * Gives web-request tests a local server to talk to, plain or over TLS. For plain HTTP, one
 * background thread polls the listener, takes one connection at a time, reads the request head and
 * answers in the mode the test set last. The setters and that thread share the mode, the request
 * log and the held sockets under one mutex. For TLS, an openssl child process serves a temporary
 * folder, and the constructor probes its port until a connection succeeds. Each destructor first
 * ends its thread or child and then releases what that was using.
 */
#include "tests/platform/net/FakeHttpServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gxtest {

namespace {

// The longest single wait in a poll, and so about how long an idle serving thread takes to notice
// stop_.
constexpr int POLL_MS = 20;

// Binding to port 0 lets the system pick a free port, which getsockname then reports. On failure
// it returns -1 and leaves *port as it was.
int listenOnLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a departed client into an error return; without it SIGPIPE could end the whole
// test program.
void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

}  // namespace

// The socket listens and a default reply is set before the thread starts, so a client may connect
// as soon as the constructor returns.
FakeHttpServer::FakeHttpServer() {
  listener_ = listenOnLoopback(&port_);
  replyWith(200, "");
  thread_ = std::thread([this] { serve(); });
}

// The join comes first because the thread uses listener_ and may still add to held_; closing
// earlier would pull sockets from under it.
FakeHttpServer::~FakeHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  hangUp();
  if (listener_ >= 0) ::close(listener_);
}

int FakeHttpServer::closedPort() {
  int port = 0;
  const int fd = listenOnLoopback(&port);
  ::close(fd);
  return port;
}

std::string FakeHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Clears the other two modes, so the latest call decides. Connections already held stay
// unanswered.
void FakeHttpServer::reply(const std::string& raw) {
  std::lock_guard lock(mutex_);
  reply_ = raw;
  silent_ = false;
  chain_ = false;
}

void FakeHttpServer::replyWith(int status, const std::string& body) {
  reply("HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

void FakeHttpServer::redirectChain(const std::string& body) {
  std::lock_guard lock(mutex_);
  chain_ = true;
  silent_ = false;
  chainBody_ = body;
}

// Wins over a chain or a set reply, since answer() tests it first, and lasts until reply() or
// redirectChain() clears it.
void FakeHttpServer::silent() {
  std::lock_guard lock(mutex_);
  silent_ = true;
}

void FakeHttpServer::hangUp() {
  std::lock_guard lock(mutex_);
  for (int fd : held_) ::close(fd);
  held_.clear();
}

// One deadline covers all the held sockets together. recv returning 0 means the client closed its
// end; a byte of leftover data is read away and the wait goes on. The lock is kept throughout so
// that held_ cannot change, and with nothing held the result is true at once.
bool FakeHttpServer::clientsGone(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::lock_guard lock(mutex_);
  for (int fd : held_) {
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      char c;
      if (::poll(&p, 1, POLL_MS) > 0) gone = ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    }
    if (!gone) return false;
  }
  return true;
}

std::vector<std::string> FakeHttpServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeHttpServer::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) answer(fd);
  }
}

// Reads the head of the request (bounded in time), then answers it.
void FakeHttpServer::answer(int fd) {
  std::string head;
  char chunk[1024];
  // At most 100 tries of 20 ms bound the wait to about two seconds. Only the head is waited for,
  // not a request body.
  for (int tries = 0; tries < 100 && head.find("\r\n\r\n") == std::string::npos; ++tries) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) continue;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    head.append(chunk, size_t(n));
  }
  const std::string line = head.substr(0, head.find("\r\n"));
  std::string raw;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(line);
    if (silent_) {
      // The socket now belongs to held_, so this path returns without closing it.
      held_.push_back(fd);
      return;
    }
    raw = reply_;
    if (chain_) {
      const size_t at = line.find("/hop");
      // For "GET /hop2 HTTP/1.1" atoi starts at the 2 and stops at the space, so the reply points
      // to /hop1. A path without "/hop" counts as 0 and gets the body.
      const int hop = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
      if (hop > 0)
        raw = "HTTP/1.1 302 Found\r\nLocation: /hop" + std::to_string(hop - 1) +
              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      else
        raw = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(chainBody_.size()) +
              "\r\nConnection: close\r\n\r\n" + chainBody_;
    }
  }
  // Sent from a copy after the lock is released, so a slow client does not block the test's own
  // calls.
  sendAll(fd, raw);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

// Each early return leaves up_ false, which is how a test learns that set-up failed.
TlsTestServer::TlsTestServer(const std::string& versionText) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/gxtls-XXXXXX";
  if (!::mkdtemp(folder)) return;
  dir_ = folder;
  std::ofstream(dir_ + "/version.txt") << versionText;
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " + dir_ + "/key.pem -out " + dir_ +
                           "/cert.pem >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return;
  port_ = FakeHttpServer::closedPort();
  // Nothing is allocated between fork and exec.
  const std::string accept = "127.0.0.1:" + std::to_string(port_);
  pid_ = ::fork();
  if (pid_ == 0) {
    // The certificate, the key and the files served by -WWW are all named relative to this folder.
    // _exit leaves without running the parent's exit handlers in the child.
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert", "cert.pem", "-key",
             "key.pem", "-WWW", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  up_ = pid_ > 0 && waitUntilListening();
}

TlsTestServer::~TlsTestServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code e;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, e);
}

std::string TlsTestServer::url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/version.txt"; }

// Tries to connect up to 250 times, 20 ms apart, so it gives up after about five seconds, also
// when the child has already exited.
bool TlsTestServer::waitUntilListening() {
  for (int i = 0; i < 250; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port_));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace gxtest
