/*
 * Works out the per-user storage folder from the environment and the application's names, then
 * keeps the answer. One shared state holds the names and the folder; the first request fills the
 * folder and later ones return the same string. Names must therefore be set before that first
 * request, as setting them afterwards does not move the folder.
 */
#include "platform/storage/ApplicationStorage.h"

#include <cstdlib>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

struct StorageState {
  std::string company = kDefaultCompany;
  std::string file = kDefaultFile;
  // Empty until the first lookup.
  std::optional<std::string> folder;
};

StorageState& state() {
  static StorageState s;
  return s;
}

const char* nonEmpty(const char* s) { return s && *s ? s : nullptr; }

#ifdef _WIN32
std::optional<std::string> wideEnvToUtf8(const wchar_t* name) {
  const wchar_t* w = _wgetenv(name);
  if (!w || !*w) return std::nullopt;
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::nullopt;
  // n counts the terminating null, which the string keeps for itself; an n of 1 would be an empty
  // value.
  std::string out(size_t(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
  return out;
}
#endif

std::string lookUp(const StorageState& s) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  // The override is the complete folder: company and file are not appended.
  if (const char* override = nonEmpty(std::getenv("GX_STORAGE_DIR"))) return withTrailingSeparator(override, kSeparator);
#ifdef _WIN32
  auto appData = wideEnvToUtf8(L"APPDATA");
  return windowsStorageDirectory(s.company, s.file, appData ? appData->c_str() : nullptr);
#else
  return linuxStorageDirectory(s.company, s.file, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
}

}  // namespace

void setApplicationNames(std::string company, std::string file) {
  state().company = std::move(company);
  state().file = std::move(file);
}

const std::string& applicationStorageDirectory() {
  StorageState& s = state();
  if (!s.folder) s.folder = lookUp(s);
  return *s.folder;
}

// Destroys the stored folder, so a reference obtained from applicationStorageDirectory() must not
// be used after this.
void resetApplicationStorageForTests() { state() = StorageState(); }

std::string withTrailingSeparator(std::string folder, char separator) {
  // Either kind of slash counts as an ending, whichever separator was asked for.
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += separator;
  return folder;
}

std::string linuxStorageDirectory(std::string_view company, std::string_view file, const char* xdgDataHome,
                                  const char* home) {
  std::string base;
  if (nonEmpty(xdgDataHome) && xdgDataHome[0] == '/') {
    base = xdgDataHome;  // only an absolute value counts
  } else {
    base = nonEmpty(home) ? home : "";
    // A home of "/home/u" gives "/home/u/.local/share", and with the default names
    // "/home/u/.local/share/MyCompany/MyApplication/".
    base = withTrailingSeparator(base, '/') + ".local/share";
  }
  base = withTrailingSeparator(base, '/');
  return base + std::string(company) + "/" + std::string(file) + "/";
}

std::string windowsStorageDirectory(std::string_view company, std::string_view file, const char* appData) {
  std::string base = withTrailingSeparator(nonEmpty(appData) ? appData : "", '\\');
  return base + std::string(company) + "\\" + std::string(file) + "\\";
}

}  // namespace platform
