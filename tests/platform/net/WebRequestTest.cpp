// The web-request layer against servers the tests run on 127.0.0.1: a plain
// HTTP one (replies, errors, silence, redirects, large bodies) and an
// `openssl s_server` with a certificate made in set-up. No other address is
// ever asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/WebRequest.h"
#include "tests/platform/net/FakeHttpServer.h"

namespace {

using platform::WebRequest;
using platform::WebRequestOptions;
using platform::WebResult;
using Clock = std::chrono::steady_clock;

// Waits for the request (bounded: a hung request fails the test, not the run).
const WebResult& wait(WebRequest& request, double seconds = 15) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!request.finished() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(request.finished());
  static const WebResult none;
  return request.finished() ? request.result() : none;
}

WebResult get(const std::string& url, WebRequestOptions options = {}) {
  WebRequest request(url, options);
  return wait(request);
}

TEST(WebRequestTest, ARepliedBodyComesBackWhole) {
  gxtest::FakeHttpServer server;
  server.replyWith(200, "1.5.4;-fix a\n-fix b");
  const WebResult r = get(server.url());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "1.5.4;-fix a\n-fix b");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], "GET /version.txt HTTP/1.1");
}

TEST(WebRequestTest, FailuresCarryTheLibrarysText) {
  struct Case {
    const char* name;
    std::string url;
    const char* words;
  };
  gxtest::FakeHttpServer notFound;
  notFound.replyWith(404, "nope");
  gxtest::FakeHttpServer big;
  big.replyWith(200, std::string(1024 * 1024, 'x'));
  // No length given: the cap stops the body as it arrives.
  gxtest::FakeHttpServer bigUnsized;
  bigUnsized.reply("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1024 * 1024, 'y'));
  gxtest::FakeHttpServer hops;
  hops.redirectChain("far");
  const Case cases[] = {
      {"404", notFound.url(), "404"},
      {"closed port", "http://127.0.0.1:" + std::to_string(gxtest::FakeHttpServer::closedPort()) + "/", "onnect"},
      {"1 MB with a length", big.url(), "Maximum file size exceeded"},
      {"1 MB without a length", bigUnsized.url(), "Maximum file size exceeded"},
      {"four redirects", hops.url("/hop4"), "redirects"},
      {"not HTTP", "file:///etc/hostname", "rotocol"},
  };
  for (const Case& c : cases) {
    const WebResult r = get(c.url);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.words), std::string::npos) << c.name << ": " << r.error;
    EXPECT_TRUE(r.body.empty()) << c.name;
  }
  // Three redirects are followed.
  const WebResult three = get(hops.url("/hop3"));
  EXPECT_TRUE(three.ok) << three.error;
  EXPECT_EQ(three.body, "far");
}

TEST(WebRequestTest, ASilentServerTimesOutAtTheParameter) {
  gxtest::FakeHttpServer server;
  server.silent();
  WebRequestOptions options;
  options.timeoutSeconds = 0.4;
  const auto start = Clock::now();
  const WebResult r = get(server.url(), options);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// Dropping a request (the program's exit) does not wait out the time-out.
TEST(WebRequestTest, DroppingAPendingRequestReturnsSoon) {
  gxtest::FakeHttpServer server;
  server.silent();
  auto request = std::make_unique<WebRequest>(server.url());  // 10 s time-out
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(request->finished());
  const auto start = Clock::now();
  request.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

// An `openssl s_server` serving the folder it runs in, on a free port of
// 127.0.0.1, with a self-signed certificate for that address.
class TlsServer {
 public:
  TlsServer() {
    char folder[] = "/tmp/gxtls-XXXXXX";
    if (!::mkdtemp(folder)) return;
    dir_ = folder;
    std::ofstream(dir_ + "/version.txt") << "2.0.0;-secure";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                             "subjectAltName=IP:127.0.0.1 -keyout " + dir_ + "/key.pem -out " + dir_ +
                             "/cert.pem >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    port_ = gxtest::FakeHttpServer::closedPort();
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      const std::string accept = "127.0.0.1:" + std::to_string(port_);
      ::execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert", "cert.pem", "-key",
               "key.pem", "-WWW", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    up_ = waitUntilListening();
  }
  ~TlsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code e;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, e);
  }
  bool up() const { return up_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/version.txt"; }
  std::string cert() const { return dir_ + "/cert.pem"; }

 private:
  bool waitUntilListening() {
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
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool up_ = false;
};

TEST(WebRequestTest, CertificatesAreAlwaysVerified) {
  TlsServer server;
  ASSERT_TRUE(server.up()) << "openssl s_server did not start";
  const WebResult untrusted = get(server.url());
  EXPECT_FALSE(untrusted.ok);
  EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
  WebRequestOptions trusted;
  trusted.caFile = server.cert();
  const WebResult r = get(server.url(), trusted);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "2.0.0;-secure");
}

}  // namespace
