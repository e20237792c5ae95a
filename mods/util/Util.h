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

#include "platform/xml/XmlNode.h"

namespace mods {

class ParseRules;

class Util {
 public:
  static constexpr const char* sl = "/";

  // Reads a file of a mod folder: (path relative to the folder, folder).
  using ModTextReader = std::function<std::optional<std::string>(const std::string& path, const std::string& folder)>;
  using Folders = std::vector<std::optional<std::string>>;

  // The mods' merge and append files applied to the text, folder by folder:
  // each folder's merge, then its append. A step whose format raises is
  // reported ("merge_error" or "append_error") and leaves the text as it
  // was; the other steps go on.
  static std::string mergeAndAppendText(const std::string& text, const std::string& id, const Folders& folders,
                                        const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules);
  static std::string mergeText(const std::string& text, const std::string& id, const std::optional<std::string>& folder,
                               const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules);
  static std::string appendText(const std::string& text, const std::string& id,
                                const std::optional<std::string>& folder, const ModTextReader& reader,
                                const std::shared_ptr<ParseRules>& rules);
  static bool hasMerge(const std::string& id, const std::optional<std::string>& folder = std::string());
  static bool hasAppend(const std::string& id, const std::optional<std::string>& folder = std::string());
  static bool hasSpecial(const std::string& id, const std::optional<std::string>& special,
                         const std::optional<std::string>& folder = std::string());

  // The base with its line ending at the seam, the inserted text's line
  // endings turned into the base's.
  static std::string appendCSVOrTSV(const std::string& base, const std::string& inserted);
  // A "<data>" document of both texts without their wrappers.
  static std::string appendSpecialXML(const std::string& base, const std::string& inserted,
                                      const std::vector<std::string>& headerStarts,
                                      const std::vector<std::string>& footers);
  // The base without its closing "</data>", then the inserted text without
  // its declaration and "<data>" opening.
  static std::string appendXML(const std::string& base, const std::string& inserted);
  static std::string stripComments(const std::string& text);
  static std::string trimLeadingWhiteSpace(const std::string& text);
  static std::string trimTrailingWhiteSpace(const std::string& text);
  static std::string stripXML(const std::string& text, bool stripHeader = true, bool stripFooter = true,
                              const std::vector<std::string>& headerStarts = {},
                              const std::vector<std::string>& footers = {});
  // A deep copy of the node appended as the last child of parent (a
  // document's copy is its children's); the copy, or no node when parent
  // cannot hold it.
  static platform::XmlNode copyXml(const platform::XmlNode& node, platform::XmlNode parent);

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
