/*
 * Tracks a set of handed-out part functions and runs one callback when the number outstanding
 * reaches zero. add() registers a part under a unique id, and calling the part leads to fire(),
 * which moves the id from unfired to fired and lowers the count.
 */
#include "game/screens/MultiCallback.h"

#include "runtime/Diagnostics.h"

namespace game {

void MultiCallback::construct(rt::Ref<rt::Function> callback0, std::optional<std::string> logId0) {
  callback = std::move(callback0);
  logId = std::move(logId0);
  length = 0;
  numRemaining = 0;
  alive_ = std::make_shared<bool>(true);
}

rt::Ref<rt::Function> MultiCallback::add(const std::string& id) {
  // The running number keeps equal ids apart: adding "song" twice first gives "0:song" and
  // "1:song". It comes from length, which does not go down when parts fire.
  const std::string partId = std::to_string(length) + ":" + id;
  ++length;
  ++numRemaining;
  MultiCallback* self = this;
  rt::Ref<rt::Function> part = rt::fn([self, alive = alive_, partId](rt::Args) -> rt::Value {
    if (alive && *alive) {
      rt::Ref<MultiCallback> keep(self);  // the callback may drop the last other reference
      keep->fire(partId);
    }
    return {};
  });
  unfired[partId] = part;
  return part;
}

void MultiCallback::fire(const std::string& id) {
  auto it = unfired.find(id);
  if (it == unfired.end()) {
    log("already fired " + id);
    return;
  }
  rt::Ref<rt::Function> keep = it->second;  // the running part stays alive
  // Removed before the callback runs, so a second call of the same part finds nothing and cannot
  // lower the count again.
  unfired.erase(it);
  fired.push_back(id);
  --numRemaining;
  log("fired " + id + ", " + std::to_string(numRemaining) + " remaining");
  if (numRemaining == 0) {
    log("all callbacks fired");
    if (callback) callback->call({});
  }
}

std::vector<std::string> MultiCallback::getUnfired() const {
  std::vector<std::string> ids;
  // Ids come in string order, not in order of adding: "10:a" stands before "2:a".
  for (const auto& [id, part] : unfired) ids.push_back(id);
  return ids;
}

void MultiCallback::log(const std::string& message) const {
  if (logId) rt::trace("source/LoadingState", 305, *logId + ": " + message);
}

GX_DEFINE_CLASS(MultiCallback, "game.screens.MultiCallback") {
  c.field("callback", &MultiCallback::callback)
      .field("logId", &MultiCallback::logId)
      .field("length", &MultiCallback::length)
      .field("numRemaining", &MultiCallback::numRemaining)
      .field("fired", &MultiCallback::fired)
      .method("add", &MultiCallback::add, {rt::Value(std::string("untitled"))})
      .method("getFired", &MultiCallback::getFired)
      .method("getUnfired", &MultiCallback::getUnfired)
      .constructor<rt::Ref<rt::Function>, std::optional<std::string>>({rt::Value(), rt::Value()});
}

}  // namespace game
