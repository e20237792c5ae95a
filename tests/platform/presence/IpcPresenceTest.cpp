// The presence socket client against a fake peer on a Unix socket in a
// temporary folder, process() driven from the test's thread.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/presence/IpcPresence.h"
#include "runtime/Diagnostics.h"
#include "tests/platform/presence/FakePresenceServer.h"

namespace {

using platform::IpcPresence;
using platform::PresenceActivity;
using gxtest::FakePresenceServer;

constexpr const char* ID = "123456789012345678";

// Records what the client reports: callbacks as text in events, trace lines in lines. Client and
// server share the test's thread, so each step needs its process() call before the other side can
// see a result.
class IpcPresenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
    platform::PresenceHandlers h;
    h.onReady = [this] { events.push_back("ready"); };
    h.onError = [this](int32_t c, const std::string& m) { events.push_back("error " + std::to_string(c) + " " + m); };
    h.onDisconnected = [this](int32_t c, const std::string& m) {
      events.push_back("disconnected " + std::to_string(c) + " " + m);
    };
    handlers = h;
  }
  // The sink captures this fixture, so it has to go before the fixture does.
  void TearDown() override { rt::setTraceSink(nullptr); }
  // A client connected to the server, past its handshake and READY.
  void readyUp(IpcPresence& client, FakePresenceServer& server) {
    // The first pass connects and writes the handshake. The connection waits in the listen queue,
    // which is why accept() can come afterwards on the same thread.
    client.process();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.read());
    server.sendReady();
    client.process();
    ASSERT_TRUE(client.ready());
  }
  size_t linesWith(const std::string& words) const {
    size_t n = 0;
    for (const std::string& l : lines) n += l.find(words) != std::string::npos;
    return n;
  }

  // As a fixture member, the folder sets XDG_RUNTIME_DIR before a test body builds its client.
  gxtest::PresenceFolder folder;
  platform::PresenceHandlers handlers;
  std::vector<std::string> events;
  std::vector<std::string> lines;
};

TEST_F(IpcPresenceTest, TheHandshakeThenReadyThenTheNewestRecord) {
  FakePresenceServer server(folder.path());
  IpcPresence client(ID, handlers);
  PresenceActivity older;
  older.details = "older";
  // Set before there is any connection: the record has to be held back until READY, and by then a
  // newer one has taken its place.
  client.setActivity(older);
  client.process();
  ASSERT_TRUE(server.accept());
  auto hello = server.read();
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->opcode, IpcPresence::HANDSHAKE);
  const auto h = nlohmann::json::parse(hello->body);
  EXPECT_EQ(h["v"], 1);
  EXPECT_EQ(h["client_id"], ID);
  // Nothing is sent before the peer is ready.
  EXPECT_FALSE(server.read(50));
  PresenceActivity newest;
  newest.details = "newest";
  newest.largeImageKey = "pic";
  client.setActivity(newest);
  server.sendReady();
  client.process();
  EXPECT_EQ(events, std::vector<std::string>{"ready"});
  // The first frame after READY already carries the newest record, so the older one was replaced
  // and not queued.
  auto sent = server.read();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->opcode, IpcPresence::FRAME);
  const auto j = nlohmann::json::parse(sent->body);
  EXPECT_EQ(j["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(j["args"]["pid"], int64_t(::getpid()));
  EXPECT_EQ(j["args"]["activity"]["details"], "newest");
  EXPECT_EQ(j["args"]["activity"]["assets"]["large_image"], "pic");
  EXPECT_TRUE(j.contains("nonce"));
  // Sent once.
  client.process();
  EXPECT_FALSE(server.read(50));
}

TEST_F(IpcPresenceTest, APingIsAnsweredAndACloseFrameDisconnects) {
  FakePresenceServer server(folder.path());
  IpcPresence client(ID, handlers);
  readyUp(client, server);
  // The body has to come back byte for byte in the PONG.
  server.send(IpcPresence::PING, R"({"n":7})");
  client.process();
  auto pong = server.read();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->opcode, IpcPresence::PONG);
  EXPECT_EQ(pong->body, R"({"n":7})");
  server.send(IpcPresence::CLOSE, R"({"code":4000,"message":"Invalid Client ID"})");
  client.process();
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(events.back(), "disconnected 4000 Invalid Client ID");
  EXPECT_TRUE(server.closedByClient());
  // A later pass connects again.
  client.process();
  EXPECT_TRUE(server.accept());
}

TEST_F(IpcPresenceTest, AnOversizeOrNonJsonFrameClosesTheConnection) {
  // Only the eight header bytes, with a length one above the limit and no body after them: the
  // client has to refuse on the length alone, without waiting for the rest.
  const std::string over = [] {
    std::string b;
    for (uint32_t v : {uint32_t(1), IpcPresence::MAX_FRAME + 1})
      for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    return b;
  }();
  // The header is well formed here, so the body is the only thing to object to.
  const std::string notJson = IpcPresence::frame(IpcPresence::FRAME, "{not json");
  for (const std::string& bad : {over, notJson}) {
    // Both objects are rebuilt for each case. The server's destructor unlinks the socket file,
    // which lets the next one bind the same name.
    FakePresenceServer server(folder.path());
    IpcPresence client(ID, handlers);
    readyUp(client, server);
    server.sendRaw(bad);
    client.process();
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(server.closedByClient());
  }
  EXPECT_EQ(linesWith("over the limit"), 1u);
  EXPECT_EQ(linesWith("not JSON"), 1u);
}

TEST_F(IpcPresenceTest, NoSocketLogsOnceAndALaterServerIsReached) {
  IpcPresence client(ID, handlers);
  // Each pass finds no socket, yet the five together may log only one line.
  for (int i = 0; i < 5; ++i) client.process();
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(linesWith("no client socket under " + folder.path()), 1u);
  // The last of the ten names is found too.
  FakePresenceServer server(folder.path(), 9);
  // The same client object finds the server, so the earlier misses did not make it give up.
  client.process();
  EXPECT_TRUE(client.connected());
  EXPECT_TRUE(server.accept());
  EXPECT_EQ(linesWith("connected to " + folder.path() + "/discord-ipc-9"), 1u);
  // Neither the missing socket nor a connection without READY reaches the handlers.
  EXPECT_TRUE(events.empty());
}

TEST_F(IpcPresenceTest, AnIdThatIsNotEighteenDigitsReportsOnceAndNeverConnects) {
  FakePresenceServer server(folder.path());
  // Empty, too short, eighteen characters ending in a letter, and nineteen digits: length and
  // content are both checked.
  for (const char* id : {"", "12345", "12345678901234567x", "1234567890123456789"}) {
    events.clear();
    IpcPresence client(id, handlers);
    // Three passes, one error event: the report is not repeated on each pass.
    for (int i = 0; i < 3; ++i) client.process();
    EXPECT_EQ(events, std::vector<std::string>{"error -1 the client id is not 18 decimal digits"}) << id;
    EXPECT_FALSE(client.connected());
  }
  // The server was listening all along, so an empty queue shows that none of the ids led to a
  // connection attempt.
  EXPECT_FALSE(server.pending(50));
}

// A peer that never reads: the frame that does not fit within the poll drops
// the connection instead of holding the caller.
TEST_F(IpcPresenceTest, AWriteThatDoesNotFitDropsTheConnection) {
  FakePresenceServer server(folder.path());
  IpcPresence client(ID, handlers);
  readyUp(client, server);
  PresenceActivity huge;
  // Eight megabytes is far more than a Unix socket buffers by default, and this server never reads
  // the frame, so the write cannot complete.
  huge.details = std::string(8 * 1024 * 1024, 'a');
  client.setActivity(huge);
  client.process();
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(linesWith("could not be written in time"), 1u);
}

TEST(IpcPresenceRecord, EmptyFieldsAndZeroTimesAreLeftOutAndBadTextReplaced) {
  PresenceActivity a;
  a.details = std::string("Song \xff\xfe");
  a.largeImageKey = "icon";
  a.endTimestamp = -2;
  const auto j = nlohmann::json::parse(IpcPresence::activityCommand(a, 42, 3));
  const auto& activity = j["args"]["activity"];
  // Each of the two invalid bytes becomes its own U+FFFD (EF BF BD), so the result is still valid
  // JSON text.
  EXPECT_EQ(activity["details"], "Song \xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_FALSE(activity.contains("state"));
  EXPECT_FALSE(activity["timestamps"].contains("start"));
  // Only zero counts as unset; a negative time is passed on.
  EXPECT_EQ(activity["timestamps"]["end"], -2);
  EXPECT_EQ(activity["assets"].size(), 1u);
  EXPECT_EQ(j["args"]["pid"], 42);
  EXPECT_EQ(j["nonce"], "3");
  PresenceActivity none;
  const auto k = nlohmann::json::parse(IpcPresence::activityCommand(none, 1, 1));
  // With no field set, not even empty timestamps or assets groups are written.
  EXPECT_TRUE(k["args"]["activity"].empty());
}

TEST(IpcPresenceRecord, TheSocketFolderIsTheFirstSetVariable) {
  const char* names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"};
  // An optional value keeps "unset" apart from "set to an empty string", so both can be put back
  // as they were.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    ::unsetenv(n);
  }
  EXPECT_EQ(IpcPresence::socketFolder(), "/tmp");
  ::setenv("TEMP", "/t4", 1);
  ::setenv("TMP", "", 1);
  // TMP is set but empty and is skipped, so TEMP is used.
  EXPECT_EQ(IpcPresence::socketFolder(), "/t4");
  ::setenv("TMPDIR", "/t2", 1);
  // TMPDIR wins over TEMP, and the index 3 becomes the end of the socket name.
  EXPECT_EQ(IpcPresence::socketPath(3), "/t2/discord-ipc-3");
  for (auto& [n, v] : saved)
    if (v)
      ::setenv(n.c_str(), v->c_str(), 1);
    else
      ::unsetenv(n.c_str());
}

}  // namespace
