#include "game/play/DiscordClient.h"

namespace game {

namespace {
std::shared_ptr<PresenceClient>& current() {
  static std::shared_ptr<PresenceClient> client;
  return client;
}
}  // namespace

void DiscordClient::changePresence(const std::string& details, const std::string& state,
                                   const std::string& smallImageKey, bool hasStartTimestamp, double endTimestamp) {
  if (const std::shared_ptr<PresenceClient>& client = current())
    client->changePresence(details, state, smallImageKey, hasStartTimestamp, endTimestamp);
}

void DiscordClient::initialize() {
  if (const std::shared_ptr<PresenceClient>& client = current()) client->initialize();
}

void DiscordClient::shutdown() {
  if (const std::shared_ptr<PresenceClient>& client = current()) client->shutdown();
}

std::shared_ptr<PresenceClient> DiscordClient::install(std::shared_ptr<PresenceClient> client) {
  std::swap(current(), client);
  return client;
}

}  // namespace game
