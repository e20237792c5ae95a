/*
 * Wraps PCRE2: the constructor translates option letters, compiles the pattern and prepares a
 * context carrying the match limit, and match() runs it and copies the groups out as strings. The
 * copies let a RegexMatch outlive both the subject and the match data. A failed compilation or
 * match becomes an rt::Error, while "no match" is an empty optional.
 */
#include "platform/regex/Regex.h"

// Has to come before the header, which uses it to map the unsuffixed names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "runtime/Error.h"

namespace platform {

// PCRE2's free functions accept null, so this also cleans up when the constructor throws before
// both pointers are set.
struct Regex::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

namespace {

std::string errorText(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof buf);
  return n < 0 ? std::string("unknown error") : std::string(reinterpret_cast<char*>(buf), size_t(n));
}

uint32_t optionBits(std::string_view options) {
  uint32_t bits = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  for (char ch : options) {
    switch (ch) {
      case 'i': bits |= PCRE2_CASELESS; break;
      case 'm': bits |= PCRE2_MULTILINE; break;
      case 's': bits |= PCRE2_DOTALL; break;
      case 'x': bits |= PCRE2_EXTENDED; break;
      case 'g':
      case 'u': break;
      default: throw rt::Error("Invalid regular expression option: " + std::string(1, ch));
    }
  }
  return bits;
}

}  // namespace

std::optional<std::string> RegexMatch::group(size_t index) const {
  return index < groups_.size() ? groups_[index] : std::nullopt;
}

Regex::Regex(std::string_view pattern, std::string_view options) : pattern_(pattern), code_(std::make_unique<Code>()) {
  int err = 0;
  PCRE2_SIZE errOffset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), optionBits(options), &err,
                              &errOffset, nullptr);
  if (!code_->code) {
    throw rt::Error("Invalid regular expression at " + std::to_string(errOffset) + ": " + errorText(err));
  }
  // JIT where the platform has it (a failure just leaves the interpreter);
  // the match limit bounds the backtracking a hostile subject can cause.
  pcre2_jit_compile(code_->code, PCRE2_JIT_COMPLETE);
  code_->context = pcre2_match_context_create(nullptr);
  if (code_->context) pcre2_set_match_limit(code_->context, MATCH_LIMIT);
}

// Defined here because destroying the unique_ptr needs the complete Code type.
Regex::~Regex() = default;

std::optional<RegexMatch> Regex::match(std::string_view subject, size_t offset) const {
  // An offset equal to the size is allowed, since an empty match can lie at the very end: for
  // "abc", 3 is tried and 4 gives nothing.
  if (offset > subject.size()) return std::nullopt;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
  if (!data) throw rt::Error("Out of memory in regular expression");
  int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset, 0,
                       data.get(), code_->context);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  // Running past the match limit ends here too, as an error and not as "no match".
  if (rc < 0) throw rt::Error("Regular expression match failed: " + errorText(rc));
  uint32_t pairs = pcre2_get_ovector_count(data.get());
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
  uint32_t captures = 0;
  pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  RegexMatch m;
  m.start_ = ov[0];
  m.end_ = ov[1];
  // Sized by the pattern, not by rc, which is one more than the highest group that matched. For
  // (a)|(b)(c) on "a", rc is 2 but there are 4 entries, the last two empty.
  m.groups_.resize(size_t(captures) + 1);
  for (uint32_t i = 0; i < uint32_t(rc) && i < pairs; ++i) {
    // A group below the highest one can be unset as well: group 1 of that pattern on "bc".
    if (ov[2 * i] == PCRE2_UNSET) continue;
    m.groups_[i] = std::string(subject.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]));
  }
  return m;
}

}  // namespace platform
