// The title screen's version check through the real web-request layer,
// against servers on 127.0.0.1: a reply, the failures (each one "error: "
// line), an empty address (no request, no line), a pending request that
// leaves the game loop running, and a screen left while the request waits.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/GxKey.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/TitleState.h"
#include "game/screens/VersionCheck.h"
#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/TitleStateAccess.h"
#include "tests/platform/net/FakeHttpServer.h"

using gametest::TitleStateAccess;

namespace {

using game::TitleState;
using game::VersionCheck;
using Clock = std::chrono::steady_clock;

constexpr int32_t ENTER = gx::GxKey::ENTER;

class VersionCheckTest : public gametest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    VersionCheck::install(nullptr);  // the real check
  }
  // The title up to the start of the check (ENTER skips, ENTER confirms, 2 s).
  TitleState* confirmed() {
    rt::Ref<TitleState> t = rt::New<TitleState>();
    TitleState* title = enter(t);
    stepUntil([&] { return TitleStateAccess::logoBl(*title) != nullptr; }, 3);
    tap(ENTER);
    tap(ENTER);
    run(2.05);
    return title;
  }
  // Steps (a real millisecond apart) until the main menu is current, at most
  // the real seconds given.
  bool untilMainMenu(double seconds = 10) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (current<game::MainMenuState>()) return true;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return current<game::MainMenuState>() != nullptr;
  }
  // Steps until the server holds the request (at most 5 real seconds).
  bool untilHeld(gxtest::FakeHttpServer& server) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (server.requests().empty() && Clock::now() < until) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !server.requests().empty();
  }
  std::vector<std::string> errorLines() {
    std::vector<std::string> found;
    for (const std::string& l : lines)
      if (l.find(": error: ") != std::string::npos) found.push_back(l.substr(l.find("error: ")));
    return found;
  }
};

TEST_F(VersionCheckTest, TheVersionTextSplits) {
  struct Case {
    const char* reply;
    const char* version;
    const char* notes;
  };
  const Case cases[] = {
      {"1.5.4;-fix a\n-fix b", "1.5.4", "-fix a\n-fix b"},
      {"abc", "", "abc"},
      {"1.6;no notes", "1.6", "1.6;no notes"},
      {"-first;second", "-first", "-first;second"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const game::VersionText t = VersionCheck::splitVersionText(c.reply);
    EXPECT_EQ(t.version, c.version) << c.reply;
    EXPECT_EQ(t.notes, c.notes) << c.reply;
  }
}

TEST_F(VersionCheckTest, AReplyLeadsToTheMainMenu) {
  gxtest::FakeHttpServer server;
  server.replyWith(200, "1.5.4;-fix a\n-fix b");
  VersionCheck::versionURL = server.url();
  confirmed();
  ASSERT_TRUE(untilMainMenu());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(VersionCheckTest, EachFailureIsOneErrorLineThenTheMainMenu) {
  gxtest::FakeHttpServer notFound;
  notFound.replyWith(404, "gone");
  gxtest::FakeHttpServer silent;
  silent.silent();
  gxtest::TlsTestServer tls;
  ASSERT_TRUE(tls.up()) << "openssl s_server did not start";
  struct Case {
    std::string url;
    const char* words;
    double timeoutSeconds;  // short only where the wait is the case: a loaded machine's handshake may take longer
  };
  const std::vector<Case> cases = {
      {notFound.url(), "404", 10},
      {"http://127.0.0.1:" + std::to_string(gxtest::FakeHttpServer::closedPort()) + "/v", "onnect", 10},
      {silent.url(), "imed out", 0.5},
      {tls.url(), "certificate", 10},
  };
  for (const Case& c : cases) {
    lines.clear();
    VersionCheck::versionURL = c.url;
    VersionCheck::timeoutSeconds = c.timeoutSeconds;
    confirmed();
    ASSERT_TRUE(untilMainMenu(30)) << c.url;
    const std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u) << c.url;
    EXPECT_NE(errors[0].find(c.words), std::string::npos) << errors[0];
  }
}

TEST_F(VersionCheckTest, AnEmptyAddressAsksNothingAndSaysNothing) {
  gxtest::FakeHttpServer server;
  VersionCheck::versionURL.clear();
  confirmed();
  ASSERT_TRUE(untilMainMenu(3));
  EXPECT_TRUE(errorLines().empty());
  EXPECT_TRUE(server.requests().empty());
}

// The request waits on its worker: frames go on (each returns at once) and
// the title stays until the outcome arrives.
TEST_F(VersionCheckTest, ThePendingRequestLeavesTheLoopRunning) {
  gxtest::FakeHttpServer server;
  server.silent();
  VersionCheck::versionURL = server.url();
  TitleState* title = confirmed();
  const auto start = Clock::now();
  for (int i = 0; i < 120; ++i) step();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(current<TitleState>(), title);
  // A fast build can step those frames before the worker has connected.
  ASSERT_TRUE(untilHeld(server));
  EXPECT_EQ(current<TitleState>(), title);
  EXPECT_EQ(server.requests().size(), 1u);
  server.hangUp();
  ASSERT_TRUE(untilMainMenu());
  EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(VersionCheckTest, LeavingTheTitleWhileWaitingDoesNotWaitTheTimeOut) {
  gxtest::FakeHttpServer server;
  server.silent();
  VersionCheck::versionURL = server.url();  // the 10-s time-out
  TitleState* title = confirmed();
  ASSERT_TRUE(untilHeld(server));
  const auto start = Clock::now();
  EXPECT_FALSE(server.clientsGone(100));
  title->destroy();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(server.clientsGone());
}

}  // namespace

namespace {

class VersionCheckExitTest : public VersionCheckTest {};

// The application's exit event stops the waiting request at once too.
TEST_F(VersionCheckExitTest, ExitWhileWaitingDoesNotWaitTheTimeOut) {
  gxtest::FakeHttpServer server;
  server.silent();
  VersionCheck::versionURL = server.url();
  TitleState* title = confirmed();
  ASSERT_TRUE(untilHeld(server));
  ASSERT_EQ(platform::Lib::get_application(), app);
  const auto start = Clock::now();
  app->quit(0);
  app->exec();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(server.clientsGone());
  EXPECT_EQ(current<TitleState>(), title);
}

}  // namespace
