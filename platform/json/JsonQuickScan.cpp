#include "platform/json/JsonQuickScan.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/json/JsonEventSink.h"
#include "platform/json/JsonValueBuilder.h"

namespace platform {

namespace {

// Integers of at most this many digits fit an int64 whatever they are.
constexpr size_t kMaxIntegerDigits = 18;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Digits whose number a double holds exactly (below 2^53).
constexpr size_t kMaxExactDigits = 15;

// Over the value builder, or the events of a reader of its own (the same
// calls, nlohmann-json's event names).
template <class Builder>
class Scanner {
 public:
  Scanner(std::string_view text, Builder& builder, const std::vector<std::string_view>* keep)
      : p_(text.data()),
        end_(text.data() + text.size()),
        builder_(builder),
        keep_(keep),
        open_(size_t(std::max(builder.maxDepth(), 0))) {}

  bool run() {
    for (;;) {
      skipSpace();
      if (!value()) return false;
      if (opened_) {
        opened_ = false;
        continue;  // the container's first value is next
      }
      valueDone();
      // After a value: close what ends here, up to the next value's place.
      for (;;) {
        skipSpace();
        if (depth_ == 0) return p_ == end_;
        if (p_ == end_) return false;
        const char c = *p_++;
        if (c == ',') {
          if (innermost() == '{' && !keyAndColon()) return false;
          break;
        }
        if (c != (innermost() == '{' ? '}' : ']')) return false;
        if (!close()) return false;
        valueDone();
      }
    }
  }

 private:
  void skipSpace() {
    const char* p = p_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    p_ = p;
  }

  char innermost() const { return open_[depth_ - 1]; }

  bool close() {
    const bool object = innermost() == '{';
    --depth_;
    if (skipping_) return true;
    return object ? builder_.end_object() : builder_.end_array();
  }

  // A value of the root object's is whole: the next one is built again.
  void valueDone() {
    if (skipping_ && depth_ == 1) skipping_ = false;
  }

  // A value. A container is opened (its first value is the loop's next,
  // after the key of an object: nothing recurses over the nesting), or
  // closed at once when it is empty.
  bool value() {
    if (p_ == end_) return false;
    // Past the bound the general parser gives the message (a skipped value
    // opens nothing in the builder, which keeps the bound otherwise).
    if ((*p_ == '{' || *p_ == '[') && depth_ >= open_.size()) return false;
    switch (*p_) {
      case '{':
        ++p_;
        if (!skipping_ && !builder_.start_object(0)) return false;
        open_[depth_++] = '{';
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          return close();
        }
        opened_ = true;
        return keyAndColon();
      case '[':
        ++p_;
        if (!skipping_ && !builder_.start_array(0)) return false;
        open_[depth_++] = '[';
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          return close();
        }
        opened_ = true;
        return true;
      case '"':
        if (!string()) return false;
        return skipping_ || builder_.string(scratch_);
      case 't':
        return literal("true") && (skipping_ || builder_.boolean(true));
      case 'f':
        return literal("false") && (skipping_ || builder_.boolean(false));
      case 'n':
        return literal("null") && (skipping_ || builder_.null());
      default:
        return number();
    }
  }

  bool keyAndColon() {
    skipSpace();
    if (p_ == end_ || *p_ != '"' || !string()) return false;
    if (keep_ && depth_ == 1 && !kept(scratch_)) skipping_ = true;
    if (!skipping_ && !builder_.key(scratch_)) return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool kept(std::string_view key) const {
    for (std::string_view k : *keep_)
      if (k == key) return true;
    return false;
  }

  bool literal(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // A string of printable ASCII with the simple escapes, into scratch_. In
  // a value never built (keys within it too: only root keys are looked at,
  // and skipping ends before the next one) it is only checked.
  bool string() {
    if (skipping_) return skipString();
    ++p_;  // the opening quote
    scratch_.clear();
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        ++p_;
        continue;
      }
      scratch_.append(run, p_);
      if (++p_ == end_) return false;
      switch (*p_) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        default: return false;  // \u and anything else: the general parser's
      }
      run = ++p_;
    }
    scratch_.append(run, p_);
    ++p_;  // the closing quote
    return true;
  }

  // What string() accepts, without keeping it.
  bool skipString() {
    ++p_;  // the opening quote
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20 || c >= 0x80) return false;
      if (c == '\\') {
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
          default: return false;
        }
      }
      ++p_;
    }
    ++p_;  // the closing quote
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number() {
    const char* start = p_;
    const char* p = p_;
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    if (p == end_ || !isDigit(*p)) return false;
    // The digits' value as they are read (it wraps past 19 digits, and is
    // used only for fewer).
    uint64_t m = 0;
    if (*p == '0') ++p;
    else
      for (; p != end_ && isDigit(*p); ++p) m = m * 10 + uint64_t(*p - '0');
    const char* intEnd = p;
    bool integer = true, exponent = false;
    if (p != end_ && *p == '.') {
      integer = false;
      if (++p == end_ || !isDigit(*p)) return false;
      for (; p != end_ && isDigit(*p); ++p) m = m * 10 + uint64_t(*p - '0');
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      integer = false;
      exponent = true;
      if (++p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p == end_ || !isDigit(*p)) return false;
      while (p != end_ && isDigit(*p)) ++p;
    }
    p_ = p;
    // A value never built need not be converted: without an exponent and
    // with few digits before the point it is within a double's range.
    if (skipping_ && !exponent && size_t(intEnd - digits) <= kMaxIntegerDigits) return true;
    if (integer) {
      if (size_t(intEnd - digits) > kMaxIntegerDigits) return false;
      const auto v = int64_t(m);
      // As the general parser hands them over: a signed integer when
      // written with a minus, an unsigned one otherwise.
      return negative ? builder_.number_integer(-v) : builder_.number_unsigned(uint64_t(v));
    }
    double d = 0;
    // The digits and their power of ten both exact in a double: one
    // division rounds once, as the general conversion would.
    const size_t fraction = exponent ? 0 : size_t(p - intEnd) - 1;
    if (!exponent && size_t(intEnd - digits) + fraction <= kMaxExactDigits && fraction < std::size(kExactPowers)) {
      d = double(m) / kExactPowers[fraction];
      if (negative) d = -d;
    } else {
      const std::from_chars_result r = std::from_chars(start, p, d);
      if (r.ec != std::errc() || r.ptr != p) return false;  // past a double's range
    }
    return skipping_ || builder_.number_float(d, scratch_);
  }

  const char* p_;
  const char* end_;
  Builder& builder_;
  const std::vector<std::string_view>* keep_;  // null: every value is built
  bool skipping_ = false;  // within a value of the root object's not kept
  std::vector<char> open_;  // '{' or '[' per open container, as deep as the bound
  size_t depth_ = 0;        // the containers open
  bool opened_ = false;     // the last value opened a container
  std::string scratch_;
};

}  // namespace

bool quickScanJson(std::string_view text, JsonValueBuilder& builder, const std::vector<std::string_view>* keep) {
  return Scanner<JsonValueBuilder>(text, builder, keep).run();
}

bool quickScanJson(std::string_view text, JsonEventSink& events) { return Scanner<JsonEventSink>(text, events, nullptr).run(); }

}  // namespace platform
