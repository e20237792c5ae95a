/*
 * Cleans file paths and splits asset ids by working on the text alone, without touching the file
 * system. normalize runs its steps in a fixed order: backslashes first, then doubled slashes, then
 * dot segments, since each later step looks only for "/".
 */
#include "platform/assets/AssetPath.h"

#include <cctype>
#include <vector>

namespace platform {

namespace {

// Length of a leading "scheme:" (letters, digits, "+", "-", "." after a
// letter), 0 when the path has none.
size_t schemeLength(const std::string& p) {
  // The cast matters: std::isalpha is undefined for a negative char, which a non-ASCII byte can
  // be.
  if (p.empty() || !std::isalpha(static_cast<unsigned char>(p[0]))) return 0;
  for (size_t i = 1; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == ':') return i > 1 ? i + 1 : 0;  // one letter is a drive, no scheme
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

std::string collapseSlashes(const std::string& p) {
  const size_t scheme = schemeLength(p);
  size_t keep = scheme;
  if (scheme && p.compare(scheme, 2, "//") == 0) keep += 2;
  std::string out = p.substr(0, keep);
  for (size_t i = keep; i < p.size(); ++i)
    if (!(p[i] == '/' && !out.empty() && out.back() == '/' && out.size() > keep)) out += p[i];
  return out;
}

std::string dropDotSegments(const std::string& p) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = p.find('/', start);
    parts.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<std::string> kept;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& s = parts[i];
    if (s == "." && i > 0) continue;
    // A ".." stays when there is nothing it can remove: after another "..", after a leading "." or
    // at the root, so "../../x" and "/../x" come out unchanged. Otherwise "a/./b/../c" becomes
    // "a/c".
    if (s == ".." && !kept.empty() && kept.back() != ".." && kept.back() != "." && !(kept.size() == 1 && kept[0].empty())) {
      kept.pop_back();
      continue;
    }
    kept.push_back(s);
  }
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  return out;
}

}  // namespace

std::string AssetPath::normalize(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  p = collapseSlashes(p);
  if (p.find("./") != std::string::npos) p = dropDotSegments(p);
  return p;
}

AssetPath::Split AssetPath::split(const std::string& id) {
  // Later colons belong to the name: "ui:btn:up" gives "ui" and "btn:up".
  const size_t colon = id.find(':');
  if (colon == std::string::npos) return {"default", id};
  std::string library = id.substr(0, colon);
  return {library.empty() ? "default" : library, id.substr(colon + 1)};
}

}  // namespace platform
