// The program's rich-presence client over a fake peer on a Unix socket in a
// temporary $XDG_RUNTIME_DIR: the menus' record on READY, the close line,
// the timestamp rule at an injected wall clock, one worker per run, an empty
// identifier doing nothing, and a worker that never holds the caller.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/data/WallClock.h"
#include "game/play/DiscordClient.h"
#include "platform/presence/IpcPresence.h"
#include "runtime/Diagnostics.h"
#include "tests/platform/presence/FakePresenceServer.h"

namespace {

using game::DiscordClient;
using game::RpcPresenceClient;
using gxtest::FakePresenceServer;
using Clock = std::chrono::steady_clock;

// Runs the presence client against a fake peer on a local socket. Tests that check exact frames
// build the client without a worker and call process() by hand, so each step of connecting, READY
// and sending happens when the test says so; tests of lifetime and threading let the client's own
// thread do it. Log lines arrive through a trace sink and are counted by their endings.
// Identifier, trace sink and wall clock are process-wide, so the fixture clears them after each
// test. The last part swaps in a recording client to see what the static calls forward.
constexpr const char* ID = "123456789012345678";

class PresenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiscordClient::clientID = ID;
    // The lambda holds this, so TearDown must take the sink away before the fixture's mutex and
    // vector are destroyed. The lock is needed because a worker may log while the test thread
    // counts.
    rt::setTraceSink([this](std::string_view l) {
      std::lock_guard lock(linesMutex);
      lines.emplace_back(l);
    });
  }
  void TearDown() override {
    rt::setTraceSink(nullptr);
    game::setWallClockForTests(nullptr);
    DiscordClient::resetStatics();
  }
  size_t linesEnding(const std::string& words) {
    std::lock_guard lock(linesMutex);
    size_t n = 0;
    // Each comparison adds 0 or 1. The size check comes first because size() is unsigned: a line
    // shorter than words would make the subtraction wrap and compare() throw.
    for (const std::string& l : lines) n += l.size() >= words.size() && l.compare(l.size() - words.size(), words.size(), words) == 0;
    return n;
  }
  // Connects a worker-less client and answers its handshake with READY.
  void readyUp(RpcPresenceClient& client, FakePresenceServer& server) {
    client.initialize();
    // One process() call opens the connection and sends the handshake. Reading that frame here
    // leaves the activity record as the next frame a test reads.
    client.process();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.read());
    server.sendReady();
  }
  static nlohmann::json activityOf(const FakePresenceServer::Frame& f) {
    // A missing key yields a null value here instead of throwing, so a frame without an activity
    // shows up as a failed comparison.
    return nlohmann::json::parse(f.body)["args"]["activity"];
  }

  // As a member it outlives the servers and clients, which are locals of the test bodies.
  gxtest::PresenceFolder folder;
  std::mutex linesMutex;
  std::vector<std::string> lines;
};

TEST_F(PresenceTest, ReadyBringsTheMenusRecord) {
  FakePresenceServer server(folder.path());
  RpcPresenceClient client(false);
  readyUp(client, server);
  client.process();
  auto sent = server.read();
  ASSERT_TRUE(sent);
  const auto a = activityOf(*sent);
  // Whole-object equality also proves what is absent: a state, timestamps or small_image key, even
  // an empty one, would fail the test.
  EXPECT_EQ(a, nlohmann::json::parse(
                   R"({"details":"In the Menus","assets":{"large_image":"icon","large_text":"boplinenights"}})"));
}

TEST_F(PresenceTest, ACloseFrameLogsTheDisconnectLine) {
  FakePresenceServer server(folder.path());
  RpcPresenceClient client(false);
  readyUp(client, server);
  client.process();
  server.send(platform::IpcPresence::CLOSE, R"({"code":1000,"message":"bye"})");
  client.process();
  EXPECT_EQ(linesEnding(": Disconnected! 1000 : bye"), 1u);
}

TEST_F(PresenceTest, TimestampsFollowTheRule) {
  game::setWallClockForTests([] { return 12700.0; });
  struct Case {
    bool hasStart;
    double end;
    int64_t start;
    int64_t endSeconds;
  };
  // Times come in as milliseconds and go out as whole seconds, cut toward zero. A positive end
  // counts from the start: (12700 + 90500) / 1000 = 103.2, so 103. Without a start it stands
  // alone, 90.5 giving 90. Zero stays zero, and -2500 gives -2 without the clock being added.
  const Case cases[] = {
      {true, 90500, 12, 103}, {true, 0, 12, 0}, {true, -2500, 12, -2}, {false, 90500, 0, 90}, {false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const platform::PresenceActivity a = DiscordClient::presenceRecord("d", "", "", c.hasStart, c.end);
    EXPECT_EQ(a.startTimestamp, c.start) << c.hasStart << " " << c.end;
    EXPECT_EQ(a.endTimestamp, c.endSeconds) << c.hasStart << " " << c.end;
  }
  const platform::PresenceActivity m = DiscordClient::presenceRecord("In the Menus", "", "", false, 0);
  EXPECT_EQ(m.largeImageKey, "icon");
  EXPECT_EQ(m.largeImageText, "boplinenights");
  EXPECT_TRUE(m.smallImageKey.empty() && m.state.empty());
}

TEST_F(PresenceTest, QuickCallsSendOnlyTheLastOne) {
  game::setWallClockForTests([] { return 12700.0; });
  FakePresenceServer server(folder.path());
  RpcPresenceClient client(false);
  readyUp(client, server);
  client.process();
  ASSERT_TRUE(server.read());  // the menus' record
  client.changePresence("first", "", "", false, 0);
  client.changePresence("second", "", "", false, 0);
  // Each call overwrites the record still waiting, so the next process() has just this one to
  // send.
  client.changePresence("Freeplay Song", "Acc: 100%", "dad", true, 90500);
  client.process();
  auto sent = server.read();
  ASSERT_TRUE(sent);
  EXPECT_EQ(activityOf(*sent),
            nlohmann::json::parse(R"({"details":"Freeplay Song","state":"Acc: 100%","timestamps":{"start":12,"end":103},)"
                                  R"("assets":{"large_image":"icon","large_text":"boplinenights","small_image":"dad"}})"));
  client.process();
  // The second process() had no new record, so nothing may follow.
  EXPECT_FALSE(server.read(50));
}

TEST_F(PresenceTest, OneWorkerHoweverOftenItIsInitialized) {
  FakePresenceServer server(folder.path());
  {
    RpcPresenceClient client;
    for (int i = 0; i < 5; ++i) client.initialize();
    EXPECT_TRUE(server.accept());
    const auto until = Clock::now() + std::chrono::seconds(5);
    // The deadline turns a worker that never starts into a failed count below instead of a hang.
    while (linesEnding("Discord Client started.") == 0 && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.shutdown();
    // The repeated call checks that shutdown() can be called again after the worker has gone.
    client.shutdown();
  }
  EXPECT_EQ(linesEnding(": Discord Client initialized"), 1u);
  EXPECT_EQ(linesEnding(": Discord Client starting..."), 1u);
  EXPECT_EQ(linesEnding(": Discord Client started."), 1u);
  // The one accept() above took the only connection; a second worker would have left another
  // waiting.
  EXPECT_FALSE(server.pending(50));
}

TEST_F(PresenceTest, AnEmptyIdDoesNothingAtAll) {
  DiscordClient::clientID.clear();
  FakePresenceServer server(folder.path());
  RpcPresenceClient client;
  client.initialize();
  client.changePresence("In the Menus", "", "", false, 0);
  client.process();
  client.shutdown();
  EXPECT_FALSE(client.started());
  EXPECT_FALSE(server.pending(50));
  std::lock_guard lock(linesMutex);
  EXPECT_TRUE(lines.empty());
}

// With no socket, or a peer that takes the connection but never reads, the
// caller never waits: changePresence stores, shutdown wakes the worker out of
// its sleep and joins it.
TEST_F(PresenceTest, NoPeerOrADeafPeerNeverHoldsTheCaller) {
  for (bool deaf : {false, true}) {
    std::optional<FakePresenceServer> server;
    // The deaf peer listens but never accepts or reads. It is declared before the client, so it is
    // still there when the client is destroyed.
    if (deaf) server.emplace(folder.path());
    RpcPresenceClient client;
    client.initialize();
    const auto start = Clock::now();
    for (int i = 0; i < 100; ++i) client.changePresence("song " + std::to_string(i), "", "", true, 1000);
    client.shutdown();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << deaf;
  }
}

// For the thread sanitizer: the main thread's calls against the worker's
// process() every millisecond, then shutdown while it runs.
TEST_F(PresenceTest, ChangePresenceAgainstTheWorker) {
  FakePresenceServer server(folder.path());
  RpcPresenceClient client(true, std::chrono::milliseconds(1));
  client.initialize();
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(server.read());
  server.sendReady();
  std::atomic<int> frames{0};
  for (int i = 0; i < 2000; ++i) {
    client.changePresence("step " + std::to_string(i), "Acc: 1%", "dad", true, 5000);
    // Twenty short pauses in 2000 calls give the worker room to run between changes.
    if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (server.read(100)) ++frames;
  client.shutdown();
  // How many records get through depends on timing, since a newer one replaces one not yet sent;
  // only zero would be wrong.
  EXPECT_GT(frames.load(), 0);
}

}  // namespace

namespace {

class Recording : public game::PresenceClient {
 public:
  void changePresence(const std::string& details, const std::string& state, const std::string& small, bool start,
                      double end) override {
    // Flattens a call into one string: true becomes "1" and a double gets six decimals, hence
    // "0.000000" for an end of zero.
    calls.push_back(details + "|" + state + "|" + small + "|" + std::to_string(start) + "|" + std::to_string(end));
  }
  std::vector<std::string> calls;
};

// The statics reach the installed client; the ready event is the menus'.
TEST(DiscordClientStatics, GoToTheInstalledClient) {
  auto rec = std::make_shared<Recording>();
  // install() hands back the client it replaces, which is put back before the checks so that other
  // tests don't meet the recorder.
  auto previous = DiscordClient::install(rec);
  DiscordClient::onReady();
  DiscordClient::changePresence("Chart Editor", "", "", true);
  DiscordClient::install(previous);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"In the Menus|||0|0.000000", "Chart Editor|||1|0.000000"}));
}

}  // namespace
