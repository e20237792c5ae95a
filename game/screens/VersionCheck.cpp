#include "game/screens/VersionCheck.h"

namespace game {

namespace {
VersionCheck::Starter& installed() {
  static VersionCheck::Starter starter;
  return starter;
}
}  // namespace

VersionCheck::Pending VersionCheck::start() {
  if (const Starter& s = installed()) return s();
  return std::make_shared<std::optional<VersionOutcome>>(VersionOutcome{});
}

VersionCheck::Starter VersionCheck::install(Starter starter) {
  std::swap(installed(), starter);
  return starter;
}

std::string VersionCheck::versionPart(const std::string& reply) {
  const size_t semi = reply.find(';');
  return semi == std::string::npos ? std::string() : reply.substr(0, semi);
}

std::string VersionCheck::notesPart(const std::string& reply) {
  const size_t dash = reply.find('-');
  return dash == std::string::npos ? reply : reply.substr(dash);
}

}  // namespace game
