/*
 * Keeps a song's offset in the name of a file in its data folder; the number is read from the
 * name, not from the contents. readOrCreateOffsetFile() checks the folder's name, lists the folder
 * and takes the first file with the extension, or creates one named after the current offset.
 * offsetFromName() and offsetFileName() are the two directions of that naming, so they must stay
 * in step. When the folder is refused or cannot be listed, the caller's value comes back and
 * nothing is written.
 */
#include "game/play/SongOffsetFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "runtime/Diagnostics.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view DATA_FOLDER = "assets/data/";
constexpr std::string_view EXTENSION = ".offset";
constexpr std::string_view NUMBER_END = ".off";

// Gives the index of the first non-digit at or after i, which is i itself when no digit stands
// there. The cast is needed because isdigit is undefined for negative char values.
size_t digitsFrom(std::string_view s, size_t i) {
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The length of the plain decimal at the start of s (0 for none): digits
// with at most one point, then an exponent only when digits follow it.
size_t decimalLength(std::string_view s) {
  // For "12.5e3x" the digits end at 2, the fraction at 4 and the exponent at 6, so the length is
  // 6; "1e+" gives 1.
  size_t i = digitsFrom(s, 0);
  size_t mantissaDigits = i;
  if (i < s.size() && s[i] == '.') {
    const size_t end = digitsFrom(s, i + 1);
    mantissaDigits += end - i - 1;
    i = end;
  }
  // A lone point has no digits and is no number, while "5." and ".5" both pass.
  if (mantissaDigits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t end = digitsFrom(s, j);
    if (end > j) i = end;
  }
  return i;
}

// Sorted names of the folder's entries; none when it cannot be listed.
std::optional<std::vector<std::string>> sortedEntries(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return std::nullopt;
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the choice among several offset files
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

double offsetOf(const std::string& path, std::string_view name) {
  GX_TRACE("Found offset file: " + path);
  if (std::optional<double> offset = offsetFromName(name)) return *offset;
  // The file still counts as the song's, so the result is 0 rather than the caller's value, and no
  // second file is made.
  GX_TRACE("Offset file " + path + " names no number; the song's offset is 0");
  return 0;
}

void createOffsetFile(const std::string& folder, double current) {
  GX_TRACE("Offset file not found. Creating one @: " + folder);
  if (!std::isfinite(current)) {
    GX_TRACE("Offset file not written: the offset is not a finite number");
    return;
  }
  const std::string path = folder + offsetFileName(current);
  // Opening the stream is what creates the file; it stays empty because its name carries the
  // value.
  std::ofstream out(path, std::ios::binary);
  if (!out) GX_TRACE("Cannot write the offset file " + path);
}

}  // namespace

// The name is joined straight into a path: an empty one would mean the data folder itself, and a
// separator or ".." could leave it. Names such as "a..b" are refused too.
bool isSafeSongFolder(std::string_view folder) {
  return !folder.empty() && folder.find('/') == std::string_view::npos &&
         folder.find('\\') == std::string_view::npos && folder.find("..") == std::string_view::npos;
}

std::optional<double> offsetFromName(std::string_view name) {
  const size_t cut = name.find(NUMBER_END);
  // Without the marker, cut is npos and the whole name is kept.
  std::string_view s = name.substr(0, cut);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  // The sign is taken off here because from_chars accepts no leading plus.
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const size_t length = decimalLength(s);
  if (length == 0) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + length, value);
  // A number too large for a double, such as "1e999", ends here as none.
  if (error != std::errc() || end != s.data() + length || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::string offsetFileName(double offset) {
  char text[32];
  // Fifteen significant digits print 0.1 as "0.1", without the tail of its binary form.
  std::snprintf(text, sizeof text, "%.15g", offset);
  return std::string(text) + std::string(EXTENSION);
}

double readOrCreateOffsetFile(const std::string& folder, double current) {
  if (!isSafeSongFolder(folder)) {
    GX_TRACE("No offset file for the song folder \"" + folder + "\": it names no folder of assets/data");
    return current;
  }
  const std::string path = std::string(DATA_FOLDER) + folder + "/";
  const std::optional<std::vector<std::string>> entries = sortedEntries(path);
  if (!entries) {
    GX_TRACE("Cannot list the song folder " + path + "; no offset file");
    return current;
  }
  for (const std::string& name : *entries) {
    const std::string joined = path + name;
    std::error_code error;
    // A directory may bear the extension too and is passed over.
    if (fs::is_directory(joined, error)) continue;
    if (joined.ends_with(EXTENSION)) return offsetOf(joined, name);
  }
  createOffsetFile(path, current);
  return current;
}

}  // namespace game
