#pragma once
// The mod loader's shared helpers: path operations, text functions that count
// code points (a stray byte counts as one, as runtime/Utf8.h does; a search
// that finds nothing gives -1), and the merge and append step every text
// asset passes through.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mods {

class ParseRules;

class Util {
 public:
  static constexpr const char* sl = "/";

  // Reads a file of a mod folder: (path relative to the folder, folder).
  using ModTextReader = std::function<std::optional<std::string>(const std::string& path, const std::string& folder)>;
  using Folders = std::vector<std::optional<std::string>>;

  // The mods' merge and append files applied to the text, folder by folder.
  // The text formats are not built yet: the text comes back unchanged.
  static std::string mergeAndAppendText(const std::string& text, const std::string& id, const Folders& folders,
                                        const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules);

  // "assets/x" gives "x"; anything else comes back as it is.
  static std::string stripAssetsPrefix(const std::string& id);
  // a and b with one "/" at the seam unless either side has one, then
  // cleanSlashes.
  static std::string pathJoin(const std::string& a, const std::string& b);
  // Every "\" becomes "/", then each "//" becomes "/" in one pass.
  static std::string cleanSlashes(const std::string& path);

  static std::string uCat(const std::string& a, const std::string& b);
  static std::string uCharAt(const std::string& s, int32_t pos);
  static std::string uJoin(const std::vector<std::string>& parts, const std::string& separator);
  static std::string uCombine(const std::vector<std::string>& parts);
  static std::string uExtension(const std::string& path, bool lowerCase = false);
  static int32_t uIndexOf(const std::string& s, const std::string& searched, std::optional<int32_t> start = {});
  static int32_t uLastIndexOf(const std::string& s, const std::string& searched, std::optional<int32_t> start = {});
  static int32_t uLength(const std::string& s);
  static std::string uPathPop(const std::string& path);
  static std::string uTrimFinalCharIf(const std::string& s, const std::string& c);
  static std::string uTrimFinalEndlines(const std::string& s);
  static std::string uTrimFirstCharIf(const std::string& s, const std::string& c);
  static std::string uTrimFirstEndlines(const std::string& s);
  static std::vector<std::string> uSplit(const std::string& s, const std::string& separator);
  static std::string uSplitReplace(const std::string& s, const std::string& searched, const std::string& replacement);
  static std::string uSubstr(const std::string& s, int32_t start, std::optional<int32_t> length = {});
  static std::string uSubstring(const std::string& s, int32_t start, std::optional<int32_t> end = {});
};

}  // namespace mods
