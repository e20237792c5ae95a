#pragma once
// A compiled regular expression over UTF-8 text. The compiled pattern is
// shared and never changes after compilation; every match call makes its own
// match data, so one Regex may be used from several places (and threads) at
// once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RegexMatch {
 public:
  // Group 0 is the whole match. A group that took no part in the match (or an
  // index past the last group) gives nothing.
  std::optional<std::string> group(size_t index) const;
  size_t groupCount() const { return groups_.size(); }
  // Byte offsets of the whole match in the subject.
  size_t start() const { return start_; }
  size_t end() const { return end_; }

 private:
  friend class Regex;
  std::vector<std::optional<std::string>> groups_;
  size_t start_ = 0, end_ = 0;
};

class Regex {
 public:
  // Backtracking steps one match may take; past it the match raises.
  static constexpr uint32_t MATCH_LIMIT = 10'000'000;

  // Options: "i" ignores case, "m" makes ^ and $ match at line ends, "s" lets
  // "." match line ends, "x" allows white space and comments in the pattern;
  // "g" and "u" are accepted and change nothing here (text is always UTF-8).
  // A pattern that does not compile, or an unknown option, raises rt::Error
  // with PCRE2's message.
  Regex(std::string_view pattern, std::string_view options = "");
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The first match at or after the byte offset, or nothing (a match past
  // MATCH_LIMIT raises rt::Error). Text that is not
  // valid UTF-8 is matched as far as it is valid (invalid bytes never match).
  std::optional<RegexMatch> match(std::string_view subject, size_t offset = 0) const;
  bool test(std::string_view subject) const { return match(subject).has_value(); }

  const std::string& pattern() const { return pattern_; }

 private:
  struct Code;
  std::string pattern_;
  std::unique_ptr<Code> code_;
};

}  // namespace platform
