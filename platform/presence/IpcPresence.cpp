/*
 * Keeps one connection to a local chat client's socket and exchanges length-prefixed JSON frames
 * over it. Each process() call connects if needed, drains what has arrived into an input buffer,
 * handles the whole frames found there and, once the peer has answered the handshake with READY,
 * sends the newest pending activity. That pending record is the only state guarded by the mutex;
 * the descriptor, buffer and ready flag belong to the thread running process(). A failure on an
 * open connection goes through drop(), which resets them so that a later process() starts again
 * with a new handshake.
 */
#include "platform/presence/IpcPresence.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "runtime/Diagnostics.h"

namespace platform {

namespace {

constexpr size_t HEADER = 8;
constexpr size_t CLIENT_ID_DIGITS = 18;
constexpr size_t READ_CHUNK = 4096;

// Writes the lowest byte first whatever the host's own order: 258 goes out as the bytes 2, 1, 0,
// 0.
void putUint32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

uint32_t getUint32(const std::string& in, size_t at) {
  uint32_t v = 0;
  // The step through uint8_t matters: where char is signed, a byte of 0xFF would otherwise widen
  // to a negative number and set all the higher bits.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  return v;
}

// Text fields keep whatever the caller gave; bytes that are not UTF-8 are
// replaced when written.
std::string dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A message that is not an object, a missing key and a value of another type all give 0, so a
// peer's odd reply cannot raise a JSON exception here.
int32_t intField(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return 0;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int32_t>() : 0;
}

std::string textField(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The check reads the member, not the moved-from parameter, and so relies on clientId_ being
// declared before validId_.
IpcPresence::IpcPresence(std::string clientId, PresenceHandlers handlers)
    : clientId_(std::move(clientId)), handlers_(std::move(handlers)), validId_(validClientId(clientId_)) {}

IpcPresence::~IpcPresence() { close(); }

bool IpcPresence::validClientId(const std::string& id) {
  if (id.size() != CLIENT_ID_DIGITS) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string IpcPresence::socketFolder() {
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value && *value) return value;
  }
  return "/tmp";
}

std::string IpcPresence::socketPath(int index) { return socketFolder() + "/discord-ipc-" + std::to_string(index); }

std::string IpcPresence::frame(uint32_t opcode, const std::string& body) {
  std::string out;
  out.reserve(HEADER + body.size());
  putUint32(out, opcode);
  // The length covers the body alone: a body of 20 bytes makes a frame of 28.
  putUint32(out, uint32_t(body.size()));
  out += body;
  return out;
}

// Timestamps and assets are gathered in objects of their own first, so that a group with nothing
// in it is left out rather than sent empty. The ordered JSON type keeps the keys in the order they
// are added, and the nonce travels as decimal text.
std::string IpcPresence::activityCommand(const PresenceActivity& a, int64_t pid, uint64_t nonce) {
  nlohmann::ordered_json activity = nlohmann::ordered_json::object();
  if (!a.details.empty()) activity["details"] = a.details;
  if (!a.state.empty()) activity["state"] = a.state;
  nlohmann::ordered_json times = nlohmann::ordered_json::object();
  if (a.startTimestamp != 0) times["start"] = a.startTimestamp;
  if (a.endTimestamp != 0) times["end"] = a.endTimestamp;
  if (!times.empty()) activity["timestamps"] = times;
  nlohmann::ordered_json assets = nlohmann::ordered_json::object();
  if (!a.largeImageKey.empty()) assets["large_image"] = a.largeImageKey;
  if (!a.largeImageText.empty()) assets["large_text"] = a.largeImageText;
  if (!a.smallImageKey.empty()) assets["small_image"] = a.smallImageKey;
  if (!a.smallImageText.empty()) assets["small_text"] = a.smallImageText;
  if (!assets.empty()) activity["assets"] = assets;
  nlohmann::ordered_json command = {
      {"cmd", "SET_ACTIVITY"}, {"args", {{"pid", pid}, {"activity", activity}}}, {"nonce", std::to_string(nonce)}};
  return command.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void IpcPresence::setActivity(const PresenceActivity& activity) {
  std::lock_guard lock(pendingMutex_);
  pending_ = activity;
}

void IpcPresence::note(Link link, const std::string& line) {
  // Only a change of state is traced; otherwise a client that is not running would add a line at
  // every process() call.
  if (link == link_) return;
  link_ = link;
  GX_TRACE("Presence: " + line);
}

void IpcPresence::process() {
  if (!validId_) {
    if (!idReported_ && handlers_.onError) handlers_.onError(BAD_CLIENT_ID, "the client id is not 18 decimal digits");
    idReported_ = true;
    return;
  }
  // The steps depend on each other: a fresh connection has ready_ false, so the activity stays
  // pending until reading has brought the READY event, in this call or a later one.
  if (fd_ < 0 && !connect()) return;
  if (!readFrames()) return;
  if (ready_) sendPending();
}

bool IpcPresence::connect() {
  for (int i = 0; i < SOCKET_COUNT; ++i) {
    const std::string path = socketPath(i);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero. The indices are single digits, so the paths are
    // equally long and trying the next one would not help.
    if (path.size() >= sizeof address.sun_path) break;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      fd_ = fd;
      ready_ = false;
      input_.clear();
      note(Link::Connected, "connected to " + path);
      nlohmann::json hello = {{"v", 1}, {"client_id", clientId_}};
      // The handshake is the first frame on a new connection; ready_ was cleared above because an
      // earlier READY says nothing about this peer.
      return write(HANDSHAKE, dump(hello));
    }
    ::close(fd);
  }
  note(Link::NoSocket, "no client socket under " + socketFolder());
  return false;
}

// Reads until the socket has nothing more, which is the normal end and gives true. False means
// that the connection is gone and the caller must not go on to send.
bool IpcPresence::readFrames() {
  char chunk[READ_CHUNK];
  while (fd_ >= 0) {
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      input_.append(chunk, size_t(got));
      if (!takeFrames()) return false;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // A read of 0 bytes is the peer's orderly end of the stream and sets no errno.
    drop(got == 0 ? "closed by the peer" : std::string("read failed: ") + std::strerror(errno));
    return false;
  }
  return false;
}

// Handles every whole frame in the input; false when the connection went.
bool IpcPresence::takeFrames() {
  while (input_.size() >= HEADER) {
    const uint32_t opcode = getUint32(input_, 0);
    const uint32_t length = getUint32(input_, 4);
    // Tested as soon as the header is in, so the buffer does not grow while waiting for an
    // oversized body.
    if (length > MAX_FRAME) {
      drop("a frame of " + std::to_string(length) + " bytes is over the limit");
      return false;
    }
    // A frame may arrive in pieces: with a length of 20 and 27 bytes held, the input stays as it
    // is until the next read.
    if (input_.size() < HEADER + length) return true;
    const std::string body = input_.substr(HEADER, length);
    // Removed before it is handled, because handling may drop the connection and clear the buffer.
    input_.erase(0, HEADER + length);
    if (!handle(opcode, body)) return false;
  }
  return true;
}

bool IpcPresence::handle(uint32_t opcode, const std::string& body) {
  // Parsing without exceptions yields a discarded value on bad input. This applies to every
  // opcode, so a ping's body must be JSON too.
  const nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    drop("a frame that is not JSON");
    return false;
  }
  switch (opcode) {
    case FRAME: {
      const std::string event = textField(message, "evt");
      const nlohmann::json data = message.is_object() && message.contains("data") ? message["data"] : nlohmann::json();
      if (textField(message, "cmd") == "DISPATCH" && event == "READY") {
        ready_ = true;
        note(Link::Ready, "ready");
        if (handlers_.onReady) handlers_.onReady();
      } else if (event == "ERROR" && handlers_.onError) {
        handlers_.onError(intField(data, "code"), textField(data, "message"));
      }
      // A callback may have closed the connection, so the descriptor is looked at again rather
      // than assumed open.
      return fd_ >= 0;
    }
    case CLOSE:
      // Dropped before the callback runs, so that connected() and ready() already answer false
      // inside it.
      drop("closed by the peer");
      if (handlers_.onDisconnected) handlers_.onDisconnected(intField(message, "code"), textField(message, "message"));
      return false;
    case PING: return write(PONG, body);
    default: return true;
  }
}

// The whole frame goes out within the poll, or the connection is dropped (a
// later process() connects again).
bool IpcPresence::write(uint32_t opcode, const std::string& body) {
  const std::string bytes = frame(opcode, body);
  size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
    // by default end the program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, WRITE_POLL_MS) > 0 && (p.revents & POLLOUT)) continue;
      // Part of the frame may be out already. The peer would take the start of another frame for
      // the rest of this one, so the stream cannot be used further.
      drop("a frame could not be written in time");
      return false;
    }
    drop(std::string("write failed: ") + std::strerror(errno));
    return false;
  }
  return fd_ >= 0;
}

void IpcPresence::sendPending() {
  std::optional<PresenceActivity> record;
  {
    std::lock_guard lock(pendingMutex_);
    // The swap empties pending_ under the lock, and the write happens after its release:
    // setActivity() never waits for the socket.
    record.swap(pending_);
  }
  if (record) write(FRAME, activityCommand(*record, int64_t(::getpid()), ++nonce_));
}

void IpcPresence::drop(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ready_ = false;
  input_.clear();
  note(Link::Closed, "connection closed: " + why);
}

// Unlike drop(), this traces nothing and leaves link_ alone; a second call does nothing.
void IpcPresence::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ready_ = false;
  input_.clear();
}

}  // namespace platform
