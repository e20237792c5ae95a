/*
 * Parses a version text into three numbers and optional pre-release identifiers, and ranks two
 * such versions. fromString raises on malformed text; a "*" part is stored as -1, which both
 * comparisons treat as unknown. compare and its helpers answer -1 when the left side is the higher
 * one, the reverse of the usual sign, so callers must not treat it like a strcmp result.
 */
#include "mods/util/SemanticVersion.h"

#include <algorithm>
#include <limits>

#include "mods/util/Util.h"
#include "runtime/Error.h"

namespace mods {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& text) {
  throw rt::Error("SemanticVersion: " + what + " :\"" + text + "\"");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -1 for "*"; else the value of the leading digits; nothing when the part
// begins with no digit or its value leaves the 32-bit range.
std::optional<int32_t> readPart(const std::string& part) {
  if (part == "*") return -1;
  int64_t value = 0;
  size_t i = 0;
  for (; i < part.size() && isDigit(part[i]); ++i) {
    value = value * 10 + (part[i] - '0');
    // Checked after each digit, so the 64-bit value never grows past ten times the 32-bit limit
    // and cannot overflow.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  return int32_t(value);
}

// Numeric identifiers compare as digit strings: the longer (after leading
// blanks) is larger, then character by character. Any length compares right.
int32_t compareDigits(const std::string& a, const std::string& b) {
  auto digits = [](const std::string& s) {
    size_t from = s.find_first_not_of(' ');
    // Needs a non-blank character in s, otherwise substr throws; compare calls this only after
    // beginsWithDigit held for both texts.
    size_t to = from;
    while (to < s.size() && isDigit(s[to])) ++to;
    std::string d = s.substr(from, to - from);
    // For a text of zeros only the search finds nothing and min erases it whole, so "0" and "000"
    // both become empty and compare equal.
    d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
    return d;
  };
  const std::string x = digits(a), y = digits(b);
  // With leading zeros gone, more digits means a larger number: "10" against "9" gives -1.
  if (x.size() != y.size()) return x.size() > y.size() ? -1 : 1;
  if (x != y) return x > y ? -1 : 1;
  return 0;
}

bool beginsWithDigit(const std::string& s) {
  size_t from = s.find_first_not_of(' ');
  return from != std::string::npos && isDigit(s[from]);
}

const char* kPartNames[] = {"major", "minor", "patch"};

}  // namespace

rt::Ref<SemanticVersion> SemanticVersion::fromString(const std::string& given) {
  auto v = rt::New<SemanticVersion>();
  v->original = given;
  if (given.empty()) throw rt::Error("SemanticVersion: string is empty!");
  // Text from the first "+" on is ignored for parsing and ranking; only original keeps it.
  std::string text = given.substr(0, given.find('+'));
  std::string pre;
  if (text.find('-') != std::string::npos) {
    std::vector<std::string> pieces = Util::uSplit(text, "-");
    text = pieces[0];
    pre = pieces[1];
  }
  const std::vector<std::string> parts = Util::uSplit(text, ".");
  if (parts.size() < 3) fail("needs major, minor, and patch versions!", text);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // A lone "0" passes, "01" does not.
    if (part.size() >= 2 && part[0] == '0') fail("no leading zeroes allowed!", text);
    const std::string name = i < 3 ? kPartNames[i] : "";
    for (char c : part)
      if (c != '*' && !isDigit(c)) fail("couldn't parse " + name + " version!", text);
  }
  int32_t numbers[3];
  for (size_t i = 0; i < 3; ++i) {
    auto n = readPart(parts[i]);
    if (!n) fail(std::string("couldn't parse ") + kPartNames[i] + " version!", text);
    numbers[i] = *n;
  }
  // A wildcard spreads to the parts below it, so "1.*.3" is stored as 1, -1, -1. Major has to go
  // first for "*.2.3" to reach patch.
  if (numbers[0] == -1) numbers[1] = -1;
  if (numbers[1] == -1) numbers[2] = -1;
  if (numbers[0] == -1 || numbers[1] == -1 || numbers[2] == -1) pre.clear();
  v->major = numbers[0];
  v->minor = numbers[1];
  v->patch = numbers[2];
  if (!pre.empty()) {
    // Pre-releases are accepted up to 1.0.0 itself: "1.0.0-rc" passes, "1.0.1-rc" raises.
    if (v->major > 1 || (v->major == 1 && (v->minor > 0 || v->patch > 0)))
      fail("pre-release version not allowed post 1.0.0!", text);
    for (const std::string& id : Util::uSplit(pre, ".")) {
      if (!id.empty() && id[0] == '0') fail("no leading zeroes allowed!", text);
      v->preRelease.push_back(id);
    }
  }
  v->effective = Util::uJoin({std::to_string(v->major), std::to_string(v->minor), std::to_string(v->patch)}, ".");
  if (!v->preRelease.empty()) v->effective.append("-").append(Util::uJoin(v->preRelease, "."));
  return v;
}

// Grades an offered version against this one: 0 for another major, 1 for a lower minor, 2 for a
// lower patch, 3 when none of these holds. A part unknown on either side is skipped, and
// pre-release identifiers play no role. Wanting 1.2.5 and being offered 1.2.4 gives 2.
int32_t SemanticVersion::checkCompatibility(const SemanticVersion& offered) const {
  auto known = [](int32_t a, int32_t b) { return a != -1 && b != -1; };
  if (known(major, offered.major) && major != offered.major) return 0;
  if (known(minor, offered.minor) && offered.minor < minor) return 1;
  if (known(patch, offered.patch) && offered.patch < patch) return 2;
  return 3;
}

int32_t SemanticVersion::compare(const SemanticVersion& other) const {
  const int32_t mine[] = {major, minor, patch};
  const int32_t theirs[] = {other.major, other.minor, other.patch};
  for (int i = 0; i < 3; ++i) {
    // The first wildcard ends the comparison as equal, so 1.*.* matches both 1.2.0 and 1.3.0
    // although those two differ; sorting a list that holds wildcards is therefore unreliable.
    if (mine[i] == -1 || theirs[i] == -1) return 0;
    if (theirs[i] < mine[i]) return -1;
    if (mine[i] < theirs[i]) return 1;
  }
  const size_t n = std::max(preRelease.size(), other.preRelease.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string a = i < preRelease.size() ? preRelease[i] : "";
    const std::string b = i < other.preRelease.size() ? other.preRelease[i] : "";
    // A release has no identifiers and ranks above its pre-release: 1.0.0 against 1.0.0-rc gives
    // -1.
    if (a.empty() != b.empty()) return a.empty() ? -1 : 1;
    if (a.empty()) continue;
    // Two identifiers that begin with digits compare by value, any other pair as plain text.
    int32_t order = beginsWithDigit(a) && beginsWithDigit(b) ? compareDigits(a, b) : (a == b ? 0 : (a > b ? -1 : 1));
    if (order != 0) return order;
  }
  return 0;
}

GX_DEFINE_CLASS(SemanticVersion, "modkit.util.SemanticVersion") {
  c.field("original", &SemanticVersion::original)
      .field("effective", &SemanticVersion::effective)
      .field("major", &SemanticVersion::major)
      .field("minor", &SemanticVersion::minor)
      .field("patch", &SemanticVersion::patch)
      .field("preRelease", &SemanticVersion::preRelease)
      .staticMethod("fromString", &SemanticVersion::fromString);
}

}  // namespace mods
