#include "tests/platform/net/FakeHttpServer.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gxtest {

namespace {

constexpr int POLL_MS = 20;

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

void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

}  // namespace

FakeHttpServer::FakeHttpServer() {
  listener_ = listenOnLoopback(&port_);
  replyWith(200, "");
  thread_ = std::thread([this] { serve(); });
}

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

void FakeHttpServer::silent() {
  std::lock_guard lock(mutex_);
  silent_ = true;
}

void FakeHttpServer::hangUp() {
  std::lock_guard lock(mutex_);
  for (int fd : held_) ::close(fd);
  held_.clear();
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
      held_.push_back(fd);
      return;
    }
    raw = reply_;
    if (chain_) {
      const size_t at = line.find("/hop");
      const int hop = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
      if (hop > 0)
        raw = "HTTP/1.1 302 Found\r\nLocation: /hop" + std::to_string(hop - 1) +
              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      else
        raw = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(chainBody_.size()) +
              "\r\nConnection: close\r\n\r\n" + chainBody_;
    }
  }
  sendAll(fd, raw);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

}  // namespace gxtest
