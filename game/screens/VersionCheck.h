#pragma once
// The title screen's check of the newest version text. start() is called on
// the main thread; the request runs on a worker of the web-request layer and
// its outcome is taken in on the main thread, when the screen polls for it in
// its update, so the game keeps drawing, playing and taking input meanwhile,
// and a screen that is left before the outcome arrives cancels the request.
// An empty address (the default) makes no request: the outcome is there at
// once and says nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class WebRequest;
}

namespace game {

struct VersionOutcome {
  enum class Kind { NoRequest, Reply, Failure };
  Kind kind = Kind::NoRequest;
  std::string text;  // the reply body, or the failure's text
};

// The version text split: the version part is the text before the first ";"
// (empty when there is none), the notes part the text from the first "-" to
// the end (the whole text when there is none).
struct VersionText {
  std::string version;
  std::string notes;
};

class VersionPending {
 public:
  VersionPending();
  explicit VersionPending(std::unique_ptr<platform::WebRequest> request);
  ~VersionPending();
  // Empty until the outcome has arrived; a finished request's outcome is
  // taken in here (main thread).
  const std::optional<VersionOutcome>& outcome();
  // The outcome without a request (no address, or a test's release).
  void arrive(VersionOutcome outcome);
  // Drops a request still running (it stops at its next poll).
  void cancel();

 private:
  std::unique_ptr<platform::WebRequest> request_;
  std::optional<VersionOutcome> outcome_;
};

class VersionCheck {
 public:
  using Pending = std::shared_ptr<VersionPending>;
  using Starter = std::function<Pending()>;

  // Program settings: the version text's address (empty: no request), a
  // file of certificates to trust instead of the system's (empty: the
  // system's), and the request's connection and total time-out.
  static std::string versionURL;
  static std::string caFile;
  static double timeoutSeconds;

  static Pending start();
  // Tests hold the outcome back; returns the starter it replaces.
  static Starter install(Starter starter);

  static VersionText splitVersionText(const std::string& reply);
  static void resetStatics();
};

}  // namespace game
