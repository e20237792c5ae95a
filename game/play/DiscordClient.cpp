/*
 * Routes rich presence calls to one shared client and, for the socket-backed client, turns them
 * into activity records. The static calls go to whatever client sits in the slot, which starts out
 * as an RpcPresenceClient. That client needs initialize before changePresence has any effect,
 * because the IPC object is created there, and it cannot be started again after shutdown. A worker
 * thread drives the IPC object's process(), while changePresence only hands it a record from the
 * caller's side.
 */
#include "game/play/DiscordClient.h"

#include <cmath>

#include "game/data/WallClock.h"
#include "platform/presence/IpcPresence.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

constexpr const char* LARGE_IMAGE = "icon";
constexpr const char* LARGE_TEXT = "boplinenights";
constexpr const char* MENUS = "In the Menus";

// Built on first use, so the slot does not depend on the order in which static objects are set up.
// The reference lets install replace the pointer in place.
std::shared_ptr<PresenceClient>& current() {
  static std::shared_ptr<PresenceClient> client = std::make_shared<RpcPresenceClient>();
  return client;
}

// Rounds toward zero: 1999 ms gives 1 and -1500 ms gives -1. NaN and infinity become 0, since
// casting them to an integer is undefined.
int64_t wholeSeconds(double ms) { return std::isfinite(ms) ? int64_t(std::trunc(ms / 1000)) : 0; }

}  // namespace

std::string DiscordClient::clientID;

void DiscordClient::resetStatics() { clientID.clear(); }

void DiscordClient::changePresence(const std::string& details, const std::string& state,
                                   const std::string& smallImageKey, bool hasStartTimestamp, double endTimestamp) {
  // The slot can hold null after install, and the call then does nothing.
  if (const std::shared_ptr<PresenceClient>& client = current())
    client->changePresence(details, state, smallImageKey, hasStartTimestamp, endTimestamp);
}

void DiscordClient::initialize() {
  if (const std::shared_ptr<PresenceClient>& client = current()) client->initialize();
}

void DiscordClient::shutdown() {
  if (const std::shared_ptr<PresenceClient>& client = current()) client->shutdown();
}

void DiscordClient::onReady() { changePresence(MENUS, ""); }

void DiscordClient::onError(int32_t code, const std::string& message) {
  GX_TRACE("Error! " + std::to_string(code) + " : " + message);
}

void DiscordClient::onDisconnected(int32_t code, const std::string& message) {
  GX_TRACE("Disconnected! " + std::to_string(code) + " : " + message);
}

std::shared_ptr<PresenceClient> DiscordClient::install(std::shared_ptr<PresenceClient> client) {
  // After the swap the parameter holds the previous client, which goes back to the caller still
  // running; nothing here shuts it down.
  std::swap(current(), client);
  return client;
}

platform::PresenceActivity DiscordClient::presenceRecord(const std::string& details, const std::string& state,
                                                         const std::string& smallImageKey, bool hasStartTimestamp,
                                                         double endTimestamp) {
  const double start = hasStartTimestamp ? wallClockMs() : 0;
  // With a start of 1,700,000,000,000 ms, an end of 90,500 becomes 1,700,000,090,500, sent as
  // 1,700,000,090 seconds. Zero and negative ends pass through without the offset.
  const double end = endTimestamp > 0 ? endTimestamp + start : endTimestamp;
  platform::PresenceActivity a;
  a.details = details;
  a.state = state;
  a.largeImageKey = LARGE_IMAGE;
  a.largeImageText = LARGE_TEXT;
  a.smallImageKey = smallImageKey;
  a.startTimestamp = wholeSeconds(start);
  a.endTimestamp = wholeSeconds(end);
  return a;
}

RpcPresenceClient::RpcPresenceClient(bool worker, std::chrono::milliseconds interval)
    : useWorker_(worker), interval_(interval) {}

// Joins the worker first, because destroying a std::thread that is still joinable terminates the
// program.
RpcPresenceClient::~RpcPresenceClient() { shutdown(); }

// Once per client; an empty identifier starts nothing and says nothing.
void RpcPresenceClient::initialize() {
  // started_ is set only past this check, so a call made with an empty identifier leaves a later
  // one free to start the client.
  if (started_ || stopped_ || DiscordClient::clientID.empty()) return;
  started_ = true;
  platform::PresenceHandlers handlers;
  handlers.onReady = [this] { onReady(); };
  handlers.onError = &DiscordClient::onError;
  handlers.onDisconnected = &DiscordClient::onDisconnected;
  // Must exist before the worker starts, since the loop's first pass already uses it.
  ipc_ = std::make_unique<platform::IpcPresence>(DiscordClient::clientID, std::move(handlers));
  if (useWorker_) worker_ = std::thread([this] { workerLoop(); });
  GX_TRACE("Discord Client initialized");
}

void RpcPresenceClient::workerLoop() {
  GX_TRACE("Discord Client starting...");
  GX_TRACE("Discord Client started.");
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The mutex is released around process(), so shutdown can set stop_ without waiting for a pass
    // to end. The wait tests stop_ under the lock, so a stop requested during a pass is seen at
    // once instead of after a full interval.
    lock.unlock();
    process();
    lock.lock();
    wake_.wait_for(lock, interval_, [this] { return stop_; });
  }
}

void RpcPresenceClient::process() {
  if (ipc_) ipc_->process();
}

// Runs inside process(): the menus' presence replaces whatever came before.
void RpcPresenceClient::onReady() { changePresence(MENUS, "", "", false, 0); }

void RpcPresenceClient::changePresence(const std::string& details, const std::string& state,
                                       const std::string& smallImageKey, bool hasStartTimestamp,
                                       double endTimestamp) {
  if (!ipc_ || stopped_) return;
  ipc_->setActivity(DiscordClient::presenceRecord(details, state, smallImageKey, hasStartTimestamp, endTimestamp));
}

void RpcPresenceClient::shutdown() {
  if (!started_ || stopped_) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joining before close keeps the worker from being inside process() while the connection is
  // closed.
  if (worker_.joinable()) worker_.join();
  stopped_ = true;
  if (ipc_) ipc_->close();
}

}  // namespace game
