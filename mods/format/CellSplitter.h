#pragma once
// Splits one line of a table at its delimiter, but only where an even number
// of quote characters follows on the line, so that delimiters inside quoted
// cells do not split. A one-byte delimiter that is plain in regular
// expressions takes a single-pass scanner; any other delimiter is put, as
// written, in front of the quote-counting lookahead and run by PCRE2 (a
// delimiter that breaks the pattern raises when the splitter is built).
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Regex;
}

namespace mods {

class CellSplitter {
 public:
  explicit CellSplitter(const std::string& delimiter);
  ~CellSplitter();

  std::vector<std::string> split(const std::string& line) const;

  // The two roads, reachable on their own so that they can be compared.
  static std::vector<std::string> scan(const std::string& line, char delimiter);
  static std::vector<std::string> splitByPattern(const std::string& line, const platform::Regex& pattern);
  // The lookahead pattern for a delimiter (the comma's is the fixed one).
  static std::string patternFor(const std::string& delimiter);

 private:
  std::string delimiter_;
  bool scanned_ = false;
  std::unique_ptr<platform::Regex> pattern_;
};

}  // namespace mods
