// The web-request layer against servers the tests run on 127.0.0.1: a plain
// HTTP one (replies, errors, silence, redirects, large bodies) and an
// `openssl s_server` with a certificate made in set-up. No other address is
// ever asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>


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
  for (int i = 0; i < 500 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(server.clientsGone(100));
  EXPECT_FALSE(request->finished());
  const auto start = Clock::now();
  request.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(server.clientsGone());
}

TEST(WebRequestTest, CertificatesAreAlwaysVerified) {
  gxtest::TlsTestServer server;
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
