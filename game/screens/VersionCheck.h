#pragma once
// The title screen's check of the newest version text. start() is called on
// the main thread; its outcome arrives later, written on the main thread,
// and the screen polls for it in its update, so a screen that is left before
// the outcome arrives is safe. Until the version request exists the check
// behaves as an empty address: no request, and the outcome at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

struct VersionOutcome {
  enum class Kind { NoRequest, Reply, Failure };
  Kind kind = Kind::NoRequest;
  std::string text;  // the reply body, or the failure's text
};

class VersionCheck {
 public:
  // Empty until the outcome has arrived.
  using Pending = std::shared_ptr<std::optional<VersionOutcome>>;
  using Starter = std::function<Pending()>;

  static Pending start();
  // Tests hold the outcome back; returns the starter it replaces.
  static Starter install(Starter starter);

  // The reply's version part: the text before the first ";" (empty when
  // there is none); its notes part: from the first "-" to the end (the whole
  // text when there is none).
  static std::string versionPart(const std::string& reply);
  static std::string notesPart(const std::string& reply);
};

}  // namespace game
