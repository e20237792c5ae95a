/*
 * Checks a web address and passes it to the system: ShellExecuteW on Windows, a spawned xdg-open
 * elsewhere. open makes the check first, so a launcher that was set and launchSystem both receive
 * only addresses that passed it. Where a process is spawned, its pid is kept in children_ until
 * reap finds it ended.
 */
#include "platform/app/UrlOpener.h"

#include <cstring>

#include "runtime/Diagnostics.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace platform {
namespace {

// Only s is folded to lower case, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as a diagnostic may show it: control characters as '?'.
std::string printable(std::string_view url) {
  std::string out(url.substr(0, 200));
  for (char& c : out)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// One last pass without waiting: a child still running is left to run on.
UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    GX_TRACE("getURL: not opened, only http:// and https:// addresses are: " + printable(url));
    return false;
  }
  return launcher_ ? launcher_(url) : launchSystem(url);
}

#ifdef _WIN32

bool UrlOpener::launchSystem(const std::string& url) {
  // The length is passed explicitly, so n counts no terminating zero; the wstring below supplies
  // its own.
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(), int(url.size()), nullptr, 0);
  if (n <= 0) {
    GX_TRACE("getURL: the address is not valid UTF-8");
    return false;
  }
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(), int(url.size()), wide.data(), n);
  auto r = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success by a value above 32.
  if (r <= 32) {
    GX_TRACE("getURL: the system could not open the address");
    return false;
  }
  return true;
}

void UrlOpener::reap() {}

#else

bool UrlOpener::launchSystem(const std::string& url) {
  reap();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // argv wants writable characters, hence the local copies, which must live until the spawn
  // returns.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (err != 0) {
    GX_TRACE(std::string("getURL: could not start xdg-open: ") + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::reap() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    pid_t r = waitpid(children_[i], &status, WNOHANG);
    // Zero means still running. Erasing moves the next pid into slot i, so i advances only here.
    if (r == 0) {
      ++i;
    } else {
      children_.erase(children_.begin() + long(i));  // finished, or not ours any more
    }
  }
}

#endif

}  // namespace platform
