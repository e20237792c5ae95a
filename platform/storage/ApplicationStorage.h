#pragma once
// The per-user application-storage folder, named after the application's
// "company" and "file" meta data entries:
//   Linux:   $XDG_DATA_HOME/<company>/<file>/ (~/.local/share when unset,
//            empty or relative)
//   Windows: %APPDATA%\<company>\<file>\ (backslashes)
// GX_STORAGE_DIR, when set and not empty, replaces the folder (tests and CI
// always set it). The folder is looked up once per run and always ends with
// the platform's path separator.
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDefaultCompany = "MyCompany";
inline constexpr const char* kDefaultFile = "MyApplication";

// The application's meta data entries; until set, the defaults above.
void setApplicationNames(std::string company, std::string file);

const std::string& applicationStorageDirectory();

// Forgets the lookup and the names, so a test can point the folder elsewhere.
void resetApplicationStorageForTests();

// The lookup as pure functions of the environment's values (null = unset).
std::string linuxStorageDirectory(std::string_view company, std::string_view file, const char* xdgDataHome,
                                  const char* home);
std::string windowsStorageDirectory(std::string_view company, std::string_view file, const char* appData);
// The override with a trailing separator added when missing.
std::string withTrailingSeparator(std::string folder, char separator);

}  // namespace platform
