#pragma once
// Hands web addresses to the system's browser. Only http:// and https://
// addresses (any letter case) without control characters are opened; the
// address reaches the opener as one argument and never passes through a
// shell. Children are reaped without blocking the frame loop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool isOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  // Tests swap the launcher for a recorder; returns whether it started.
  using Launcher = std::function<bool(const std::string& url)>;
  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

  // Refused addresses write a diagnostic line and open nothing.
  bool open(const std::string& url);
  // Collects children that have finished; never waits.
  void reap();
  size_t pendingChildren() const { return children_.size(); }

  UrlOpener() = default;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;
  ~UrlOpener();

 private:
  bool launchSystem(const std::string& url);
  Launcher launcher_;
  std::vector<int> children_;
};

}  // namespace platform
