#pragma once
// Splits one line of a table at its delimiter, but only where an even number
// of quote characters follows on the line, so that delimiters inside quoted
// cells do not split. The rule is a pattern: the delimiter, as written, in
// front of a quote-counting lookahead, run by PCRE2 (a delimiter that breaks
// the pattern raises when the splitter is built). The pattern reads the rest
// of the line at every candidate, so a delimiter that is plain text in
// patterns takes a single-pass scanner with the same splits instead: always
// for one byte, on lines of valid UTF-8 for a longer one.
#include <memory>
#include <string>
#include <string_view>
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
  static std::vector<std::string> scan(const std::string& line, std::string_view delimiter);
  static std::vector<std::string> splitByPattern(const std::string& line, const platform::Regex& pattern);
  // The lookahead pattern for a delimiter (the comma's is the fixed one).
  static std::string patternFor(const std::string& delimiter);

  enum class Road { Scanner, ScannerOnValidText, Pattern };

 private:
  std::string delimiter_;
  Road road_;
  std::unique_ptr<platform::Regex> pattern_;
};

}  // namespace mods
