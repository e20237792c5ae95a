#pragma once
// A plain-HTTP server on 127.0.0.1 (a free port) for the web-request tests:
// it answers each request with the reply the test set, or, when silent,
// accepts and never answers until it is stopped or told to hang up. It runs
// on a thread of its own; every wait is bounded.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gxtest {

class FakeHttpServer {
 public:
  FakeHttpServer();
  ~FakeHttpServer();

  int port() const { return port_; }
  std::string url(const std::string& path = "/version.txt") const;
  // The whole reply for every request (status line, headers, body).
  void reply(const std::string& raw);
  // A reply with this status and body (Content-Length set).
  void replyWith(int status, const std::string& body);
  // Redirects /hop<N> to /hop<N-1>; /hop0 answers with the body.
  void redirectChain(const std::string& body);
  // Accept and never answer; hangUp() closes the held connections.
  void silent();
  void hangUp();
  // Whether every held connection has been closed by its client within the
  // time (a cancelled request lets go of its connection).
  bool clientsGone(int ms = 1000);
  // The request lines seen so far.
  std::vector<std::string> requests();

  // A port on 127.0.0.1 with nothing listening.
  static int closedPort();

 private:
  void serve();
  void answer(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string reply_;
  bool silent_ = false;
  bool chain_ = false;
  std::string chainBody_;
  std::vector<int> held_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// An `openssl s_server` serving "/version.txt" (the text given) from a
// temporary folder, on a free port of 127.0.0.1, with a self-signed
// certificate for that address made in set-up.
class TlsTestServer {
 public:
  explicit TlsTestServer(const std::string& versionText = "2.0.0;-secure");
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;
  bool up() const { return up_; }
  std::string url() const;
  std::string cert() const { return dir_ + "/cert.pem"; }

 private:
  bool waitUntilListening();
  std::string dir_;
  int port_ = 0;
  int pid_ = -1;
  bool up_ = false;
};

}  // namespace gxtest
