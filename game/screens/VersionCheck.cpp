/*
 * Fetches the newest version text and hands the caller a shared pending object to poll with
 * outcome(). start() prefers an installed starter, answers at once when no address is set, and
 * otherwise sends a request with the static settings, which must therefore be filled in
 * beforehand. The pending object owns the request until its outcome is taken in or cancel() drops
 * it.
 */
#include "game/screens/VersionCheck.h"

#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "platform/net/WebRequest.h"
#include "runtime/Function.h"

namespace game {

namespace {

constexpr double TIMEOUT = 10;

VersionCheck::Starter& installed() {
  static VersionCheck::Starter starter;
  return starter;
}

}  // namespace

std::string VersionCheck::versionURL;
std::string VersionCheck::caFile;
double VersionCheck::timeoutSeconds = TIMEOUT;

void VersionCheck::resetStatics() {
  versionURL.clear();
  caFile.clear();
  timeoutSeconds = TIMEOUT;
}

VersionPending::VersionPending() = default;

VersionPending::VersionPending(std::unique_ptr<platform::WebRequest> request) : request_(std::move(request)) {}

// Defined here because the header only declares WebRequest, and destroying the unique_ptr needs
// the complete type.
VersionPending::~VersionPending() = default;

const std::optional<VersionOutcome>& VersionPending::outcome() {
  if (!outcome_ && request_ && request_->finished()) {
    const platform::WebResult& result = request_->result();
    if (result.ok)
      outcome_ = VersionOutcome{VersionOutcome::Kind::Reply, result.body};
    else
      outcome_ = VersionOutcome{VersionOutcome::Kind::Failure, result.error};
    // Released only after the text has been copied out, since result may refer into the request;
    // later calls return the stored outcome.
    request_.reset();
  }
  return outcome_;
}

void VersionPending::arrive(VersionOutcome outcome) { outcome_ = std::move(outcome); }

// If no outcome was taken in before, outcome() stays empty from here on unless arrive() supplies
// one.
void VersionPending::cancel() { request_.reset(); }

VersionCheck::Pending VersionCheck::start() {
  if (const Starter& s = installed()) return s();
  if (versionURL.empty()) {
    auto pending = std::make_shared<VersionPending>();
    pending->arrive(VersionOutcome{});
    return pending;
  }
  platform::WebRequestOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.caFile = caFile;
  auto pending = std::make_shared<VersionPending>(std::make_unique<platform::WebRequest>(versionURL, options));
  // Closing the window while the request waits stops it at once.
  if (const rt::Ref<platform::Application>& application = platform::Lib::get_application()) {
    // The listener holds a weak pointer so that it does not keep the pending object alive after
    // the screen has let go of it.
    std::weak_ptr<VersionPending> weak = pending;
    application->addExitListener(rt::fn([weak](rt::Args) -> rt::Value {
      if (std::shared_ptr<VersionPending> p = weak.lock()) p->cancel();
      return {};
    }));
  }
  return pending;
}

VersionCheck::Starter VersionCheck::install(Starter starter) {
  // After the swap the parameter holds the previous starter, so a caller can put it back later;
  // installing an empty one brings back the normal path.
  std::swap(installed(), starter);
  return starter;
}

VersionText VersionCheck::splitVersionText(const std::string& reply) {
  const size_t semi = reply.find(';');
  const size_t dash = reply.find('-');
  // "1.5;- Fixes" gives "1.5" and "- Fixes". The dash is searched in the whole reply, so one
  // inside the version part already begins the notes.
  return VersionText{semi == std::string::npos ? std::string() : reply.substr(0, semi),
                     dash == std::string::npos ? reply : reply.substr(dash)};
}

}  // namespace game
