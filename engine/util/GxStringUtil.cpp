/*
 * Turns values into text and reads some text back: times, money, sizes, type names, hosts, number
 * lists, CSV maps and debug strings. The larger functions rest on the smaller ones: getDomain
 * starts from getHost, and imageToCSV passes its bitmap to bitmapToCSV, which ends in arrayToCSV.
 * The only state shared between calls is precisionSource, which getDebugString reads to round
 * numbers. The registration at the end offers the functions by name, with defaults and small
 * adapters where the C++ signature doesn't fit.
 */
#include "engine/util/GxStringUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/math/GxMath.h"
#include "engine/util/LabelValuePair.h"
#include "platform/regex/Regex.h"
#include "runtime/Diagnostics.h"
#include "runtime/Enum.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Sort.h"
#include "runtime/Utf8.h"

namespace gx {

namespace {

constexpr int32_t kDefaultPrecision = 3;
// Refers to an integer held elsewhere instead of copying it, so a later change there shows in the
// next debug string. That integer must outlive its use here.
const int32_t* precisionSource = &kDefaultPrecision;

// Changes A to Z only. The bytes of multi-byte UTF-8 characters fall outside that range and pass
// through untouched.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return out;
}

// 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
bool isSpace(char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return 0;  // a character that is not a hexadecimal digit counts as 0
}

// URL decoding as the text serialization format reads it: "+" is a space,
// "%" and two more characters is one byte, a "%" nearer the end stays, a
// character above 127 reads as "?". Decoded bytes that are not valid UTF-8
// become U+FFFD.
std::string percentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool high = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so that bytes above 127 don't turn negative where char is signed and miss the test
    // below.
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch == '+') {
      out += ' ';
    } else if (ch == '%' && i + 2 < s.size()) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; "%G1" gives 0 * 16 + 1 = 1.
      unsigned char byte = static_cast<unsigned char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      // Remembers whether an escape produced a byte outside ASCII. Only then can the result be
      // invalid UTF-8, as other high characters have become "?".
      high = high || byte >= 0x80;
      out += char(byte);
      i += 2;
    } else if (ch > 127) {
      // One "?" per code point, not per byte.
      out += '?';
      size_t pos = i;
      rt::utf8::decode(s, pos);
      // One short of the next code point, because the loop's own ++i adds the last step.
      i = pos - 1;
    } else {
      out += char(ch);
    }
  }
  return high ? rt::utf8::sanitize(out) : out;
}

// Empty parts are kept: "a,,b" gives three parts and an empty string gives one. The parts are
// views into s and copy nothing.
std::vector<std::string_view> splitCommas(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    if (comma == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
}

// A decimal integer after optional blanks and a sign, or a "0x" part read as
// hexadecimal; 0 when there is no number.
int32_t parseIntPart(std::string_view part) {
  // The prefix counts only at the very start: " 0x10" falls through, is cut to " 0" below and
  // gives 0.
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) return rt::parseInt(part).value_or(0);
  size_t i = 0;
  while (i < part.size() && isSpace(part[i])) ++i;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) ++i;
  while (i < part.size() && part[i] >= '0' && part[i] <= '9') ++i;
  // Only the part scanned so far is parsed, so "12px" is read as "12".
  return rt::parseInt(part.substr(0, i)).value_or(0);
}

// Pads 7 to "07"; a value of two or more digits stays as it is.
std::string twoDigits(int32_t v) { return (v < 10 ? "0" : "") + rt::intToString(v); }

}  // namespace

// Returns the previous source so that a caller can put it back later. Null selects the built-in
// default, so precisionSource is never null.
const int32_t* GxStringUtil::setPrecisionSource(const int32_t* precision) {
  const int32_t* previous = precisionSource;
  precisionSource = precision ? precision : &kDefaultPrecision;
  return previous;
}

int32_t GxStringUtil::debugPrecision() { return *precisionSource; }

// The order of the two ticks doesn't matter: 1500 and 4000 give "2.5s" either way round.
std::string GxStringUtil::formatTicks(int32_t startTicks, int32_t endTicks) {
  // In doubles, so spans of more than 2^31 ms do not wrap.
  return rt::numberToString(std::fabs(double(endTicks) - double(startTicks)) / 1000) + "s";
}

// 125.5 with hundredths gives 125.5 / 60 cut to 2 minutes, 125 mod 60 = 5 seconds and 0.5 * 100 =
// 50 hundredths: "2:05.50". There is no hour part, so 3600 gives "60:00".
std::string GxStringUtil::formatTime(double seconds, bool showHundredths) {
  std::string text = rt::intToString(rt::toInt32(seconds / 60)) + ":";
  int32_t whole = rt::toInt32(seconds);
  text += twoDigits(rt::imod(whole, 60));
  if (showHundredths) text += "." + twoDigits(rt::toInt32((seconds - double(whole)) * 100));
  return text;
}

// Items are joined with ", "; a null array gives an empty string, just as an empty one does.
std::string GxStringUtil::formatArray(const rt::Ref<rt::Array>& array) {
  std::string text;
  if (!array) return text;
  const int32_t n = array->length();  // a live view keeps no items of its own
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0) text += ", ";
    text += array->get(i).toString();
  }
  return text;
}

std::string GxStringUtil::formatStringMap(const rt::Ref<rt::StringMap>& map) {
  std::string text;
  if (!map) return text;
  for (const auto& entry : map->entries()) text += entry.first + ", ";
  // The last separator goes (an empty key still counts as a key).
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

// Builds the number from its last group of three digits forwards. For 1234567.5 the rounds give
// "567", "234,567" and "1,234,567", and then ".50" is added. The other style swaps the two marks:
// "1.234.567,50".
std::string GxStringUtil::formatMoney(double amount, bool showDecimals, bool englishStyle) {
  if (!std::isfinite(amount)) amount = 0;  // the grouping loop would never end
  bool negative = amount < 0;
  amount = std::fabs(amount);
  std::string text, separator;
  double whole = std::floor(amount);
  while (whole > 0) {
    // Still empty in the first round, so the last group gets no mark after it.
    if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
    double group = whole - std::floor(whole / 1000) * 1000;
    whole = std::floor(whole / 1000);
    std::string zeroes;
    // Only a group with more digits before it is padded: 1005 gives "005" and then "1,005", while
    // the leading 1 stays bare.
    if (whole > 0) {
      if (group < 100) zeroes += "0";
      if (group < 10) zeroes += "0";
    }
    text = zeroes + rt::numberToString(group) + separator + text;
  }
  // An amount below 1 never enters the loop, so its zero is supplied here.
  if (text.empty()) text = "0";
  if (showDecimals) {
    // Cents are cut, not rounded: for 2.999 this is 299 - 200 = 99, giving "2.99".
    double cents = std::floor(amount * 100) - std::floor(amount) * 100;
    text += englishStyle ? "." : ",";
    if (cents < 10) text += "0";
    text += rt::numberToString(cents);
  }
  return negative ? "-" + text : text;
}

// Divides by 1024 until the number is below that or the last unit is reached: 1536 gives "1.5kB".
// Larger sizes stay in PB, and a negative count is never divided.
std::string GxStringUtil::formatBytes(double bytes, int32_t precision) {
  static constexpr const char* kUnits[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
  size_t unit = 0;
  while (bytes >= 1024 && unit < 5) {
    bytes /= 1024;
    ++unit;
  }
  return rt::numberToString(GxMath::roundDecimal(bytes, precision)) + kUnits[unit];
}

// Signs and decimal points go as well: "-1.25" becomes "125".
std::string GxStringUtil::filterDigits(std::string_view input) {
  std::string out;
  for (char ch : input)
    if (ch >= '0' && ch <= '9') out += ch;
  return out;
}

std::string GxStringUtil::htmlFormat(std::string_view text, int32_t size, const std::optional<std::string>& color,
                                     bool bold, bool italic, bool underlined) {
  // The colour is given without its "#", which is added here; with no colour the text is white.
  std::string prefix = "<font size='" + rt::intToString(size) + "' color='#" + color.value_or("FFFFFF") + "'>";
  std::string suffix = "</font>";
  // Each style wraps what is there so far, adding to the front of prefix and the end of suffix, so
  // the tags stay properly nested with underline outermost.
  if (bold) prefix = "<b>" + prefix, suffix += "</b>";
  if (italic) prefix = "<i>" + prefix, suffix += "</i>";
  if (underlined) prefix = "<u>" + prefix, suffix += "</u>";
  return prefix + std::string(text) + suffix;
}

// Accepts a class or an instance of one. Anything else, such as null or another kind of runtime
// object, gives no name.
std::optional<std::string> GxStringUtil::getClassName(const rt::Value& objectOrClass, bool simple) {
  const rt::Object* o = objectOrClass.asObject();
  if (!o) return std::nullopt;
  // A class value is itself an object, so it is tested first and answers with the class it stands
  // for.
  if (auto* cv = dynamic_cast<const rt::ClassValue*>(o)) {
    if (!cv->info()) return std::nullopt;
    return formatPackage(cv->info()->name(), simple);
  }
  if (o->kind() != rt::ObjectKind::Instance) return std::nullopt;
  return formatPackage(o->classInfo().name(), simple);
}

std::optional<std::string> GxStringUtil::getEnumName(const rt::Value& enumValue, bool simple) {
  // An enumeration itself, or one of its values.
  const rt::EnumInfo* info = nullptr;
  if (auto* ev = enumValue.as<rt::EnumValue>()) info = ev->owner();
  else if (auto* e = enumValue.as<rt::EnumClass>()) info = e->info();
  if (!info) return std::nullopt;
  return formatPackage(info->name(), simple);
}

// Both "::" and "." count as separators, so "a.b::C" becomes "a.b.C", or just "C" when simple is
// set. A single colon is kept.
std::optional<std::string> GxStringUtil::formatPackage(const std::optional<std::string>& name, bool simple) {
  if (!name) return std::nullopt;
  std::string s;
  for (size_t i = 0; i < name->size(); ++i) {
    if ((*name)[i] == ':' && i + 1 < name->size() && (*name)[i + 1] == ':') {
      s += '.';
      ++i;
    } else {
      s += (*name)[i];
    }
  }
  if (simple) {
    // Searched after the colons are replaced, so one search finds either separator. A name without
    // a package is returned whole.
    size_t dot = s.rfind('.');
    if (dot != std::string::npos) s = s.substr(dot + 1);
  }
  return s;
}

bool GxStringUtil::sameClassName(const rt::Value& object1, const rt::Value& object2, bool simple) {
  // Two missing names compare equal, so two nulls count as having the same class name.
  return getClassName(object1, simple) == getClassName(object2, simple);
}

std::string GxStringUtil::getHost(std::string_view url) {
  platform::Regex host(
      R"(^(?:[a-z][a-z0-9+\-.]*://)?(?:[a-z0-9\-._~%!$&'()*+,;=]+@)?([a-z0-9\-._~%]{3,}|\[[a-f0-9:.]+\])?(?::[0-9]+)?)",
      "i");
  auto m = host.match(url);
  if (!m) return "";
  auto group = m->group(1);
  // Decoded after the match, since the pattern lets "%" through as part of a host.
  return group ? lowerAscii(percentDecode(*group)) : "";
}

std::string GxStringUtil::getDomain(std::string_view url) {
  std::string host = getHost(url);
  platform::Regex local(R"(^(localhost|[0-9.]+|\[[a-f0-9:.]+\])$)", "i");
  if (local.test(host)) return "";
  platform::Regex domain(R"(^(?:[a-z0-9\-]+\.)*([a-z0-9\-]+\.[a-z0-9\-]+)$)", "i");
  auto m = domain.match(host);
  if (!m) return "";
  return lowerAscii(m->group(1).value_or(""));
}

// Null or empty text gives no list at all, not an empty one. Otherwise each part yields one
// number, so positions are kept: "1,,x" gives 1, 0, 0.
std::optional<std::vector<int32_t>> GxStringUtil::toIntArray(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<int32_t> out;
  for (std::string_view part : splitCommas(*data)) out.push_back(parseIntPart(part));
  return out;
}

std::optional<std::vector<double>> GxStringUtil::toFloatArray(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<double> out;
  for (std::string_view part : splitCommas(*data)) out.push_back(rt::parseFloat(part));
  return out;
}

// Writes one number per pixel, one line per bitmap row. With a colour map the number is the
// colour's index in the map; without one it tells black from other colours.
std::string GxStringUtil::bitmapToCSV(const rt::Ref<platform::BitmapData>& source, bool invert, int32_t scale,
                                      const rt::Ref<rt::Array>& colorMap) {
  if (!source) return "";
  rt::Ref<platform::BitmapData> bitmap = source;
  if (scale >= 2) {
    // Each source pixel becomes a square of scale by scale pixels in a new bitmap, so the source
    // isn't drawn on. A 2 by 3 image at scale 2 gives 6 rows of 4 numbers.
    bitmap = rt::New<platform::BitmapData>(source->get_width() * scale, source->get_height() * scale);
    auto block = rt::New<platform::Rectangle>();
    for (int32_t y = 0; y < source->get_height(); ++y)
      for (int32_t x = 0; x < source->get_width(); ++x) {
        block->setTo(double(x) * scale, double(y) * scale, scale, scale);
        bitmap->fillRect(block, source->getPixel32(x, y));
      }
  }
  std::vector<int32_t> map;
  if (colorMap) {
    for (rt::Value& c : colorMap->items) {
      // The alpha bits are dropped to match what getPixel is compared with: 0xFF112233 becomes
      // 0x112233. The result is also stored back, so the caller's array changes.
      c = rt::Value(rt::valueToInt(c) & 0xFFFFFF);
      map.push_back(c.asInt());
    }
  }
  std::vector<int32_t> tiles;
  tiles.reserve(size_t(bitmap->get_width()) * size_t(bitmap->get_height()));
  for (int32_t y = 0; y < bitmap->get_height(); ++y)
    for (int32_t x = 0; x < bitmap->get_width(); ++x) {
      int32_t rgb = bitmap->getPixel(x, y);
      if (colorMap) {
        auto it = std::find(map.begin(), map.end(), rgb);
        // The first match wins, so a colour listed twice uses its lower index; a colour not in the
        // map gives -1.
        tiles.push_back(it == map.end() ? -1 : int32_t(it - map.begin()));
      } else {
        // Black gives 1 and other colours 0, and invert swaps them. With a colour map invert has
        // no effect.
        tiles.push_back((rgb == 0) != invert ? 1 : 0);
      }
    }
  // Inversion is already done above, so the flag isn't passed on.
  return arrayToCSV(tiles, bitmap->get_width());
}

std::string GxStringUtil::imageToCSV(const rt::Value& image, bool invert, int32_t scale,
                                     const rt::Ref<rt::Array>& colorMap) {
  if (image.isString()) {
    GX_TRACE("GxStringUtil.imageToCSV: asset ids need the asset catalogue, not in this build");
    return "";
  }
  if (image.objectKind() != rt::ObjectKind::ClassValue) return "";
  // A class is expected here, not a picture object: it is created without arguments and its
  // "bitmapData" is read. If that is null, bitmapToCSV returns an empty string.
  rt::Value instance = rt::createInstance(image, {});
  auto bitmap = rt::fromValue<rt::Ref<platform::BitmapData>>(rt::field(instance, "bitmapData"));
  return bitmapToCSV(bitmap, invert, scale, colorMap);
}

// Writes row by row: 1, 0, 0, 1 at width 2 gives "1, 0" and "0, 1" on two lines.
std::string GxStringUtil::arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert) {
  std::string csv;
  // Also keeps the division below from dividing by zero.
  if (width <= 0) return csv;
  size_t w = size_t(width);
  // Whole rows only: 7 values at width 3 give 2 rows, and the seventh is left out.
  size_t height = data.size() / w;
  for (size_t row = 0; row < height; ++row) {
    for (size_t column = 0; column < w; ++column) {
      int32_t v = data[row * w + column];
      // Only 0 and 1 are swapped; other values, such as -1, pass through.
      if (invert && (v == 0 || v == 1)) v = 1 - v;
      // Separators go before a value, not after it, so the text never ends in a comma or line
      // break.
      if (column > 0) csv += ", ";
      else if (row > 0) csv += "\n";
      csv += rt::intToString(v);
    }
  }
  return csv;
}

// Uses up the pairs it is given: put is called on each one after its text is taken, so callers
// should pass fresh pairs. Null pairs are skipped.
std::string GxStringUtil::getDebugString(const std::vector<rt::Ref<LabelValuePair>>& pairs) {
  if (pairs.empty()) return "()";
  const int32_t precision = debugPrecision();
  std::string text = "(";
  for (const rt::Ref<LabelValuePair>& pair : pairs) {
    if (!pair) continue;
    text += pair->label.value_or("null");
    text += ": ";
    const rt::Value& v = pair->value;
    // Only numbers are rounded: at precision 3, 3.14159 shows as 3.142.
    text += v.isNumber() ? rt::Value(GxMath::roundDecimal(v.asNumber(), precision)).toString() : v.toString();
    text += " | ";
    // Has to come last, because v refers to the value inside the pair.
    pair->put();
  }
  if (text.size() < 3) return "()";  // only missing pairs
  // Cuts the final "| ", and trim then takes the blank before it: "(start: 1 | " becomes "(start:
  // 1" before the bracket closes.
  text.resize(text.size() - 2);
  return std::string(trim(text)) + ")";
}

// An empty part is found in any string, even an empty one.
bool GxStringUtil::contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string GxStringUtil::remove(std::string_view s, std::string_view part) {
  // An empty part would match without moving start on, and the loop below would never end.
  if (part.empty()) return std::string(s);
  std::string out;
  size_t start = 0;
  // One pass over the original text: pieces that meet after a removal aren't searched again, so
  // removing "ab" from "aabb" leaves "ab".
  for (size_t hit; (hit = s.find(part, start)) != std::string_view::npos; start = hit + part.size()) {
    out += s.substr(start, hit - start);
  }
  out += s.substr(start);
  return out;
}

std::string GxStringUtil::insert(std::string_view s, int32_t position, std::string_view insertion) {
  int64_t length = int64_t(rt::utf8::length(s));
  int64_t split = position;
  std::string before;
  if (split < 0) {
    split = std::max<int64_t>(0, length + split);
  } else {
    // A position past the end is pulled back to it, so the insertion is appended. Position 1 in
    // "abc" with "X" gives "aXbc".
    split = std::min(split, length);
    before = rt::utf8::slice(s, 0, size_t(split));
  }
  return before + std::string(insertion) + rt::utf8::slice(s, size_t(split), size_t(length));
}

// Sorts the caller's list in place and returns the same list. Case is ignored, and since the sort
// is stable, "b" and "B" keep their order. Non-ASCII letters compare by byte and so come after z.
std::vector<std::string>& GxStringUtil::sortAlphabetically(std::vector<std::string>& list) {
  rt::stableSort(list, [](const std::string& a, const std::string& b) {
    int c = lowerAscii(a).compare(lowerAscii(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  });
  return list;
}

namespace {

// By-name forms over the runtime's arrays.
rt::Value sortAlphabeticallyByName(const rt::Ref<rt::Array>& list) {
  if (!list) return rt::Value();
  rt::stableSort(list->items, [](const rt::Value& a, const rt::Value& b) {
    // The values are compared by their text but stay as they are, so the number 10 sorts before 9.
    int c = lowerAscii(a.toString()).compare(lowerAscii(b.toString()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  });
  return rt::Value(list);
}

}  // namespace

GX_DEFINE_CLASS(GxStringUtil, "gx.util.GxStringUtil") {
  // Holds the place of a parameter without a default, so that the defaults after it line up: 12 is
  // for htmlFormat's second parameter, size.
  const rt::Value none;
  c.staticMethod("formatTicks", &GxStringUtil::formatTicks)
      .staticMethod("formatTime", &GxStringUtil::formatTime, {none, rt::Value(false)})
      .staticMethod("formatArray", &GxStringUtil::formatArray)
      .staticMethod("formatStringMap", &GxStringUtil::formatStringMap)
      .staticMethod("formatMoney", &GxStringUtil::formatMoney, {none, rt::Value(true), rt::Value(true)})
      .staticMethod("formatBytes", &GxStringUtil::formatBytes, {none, rt::Value(2)})
      .staticMethod("filterDigits", +[](std::string s) { return GxStringUtil::filterDigits(s); })
      .staticMethod("htmlFormat",
                    +[](std::string text, int32_t size, std::optional<std::string> color, bool b, bool i, bool u) {
                      // Adapters like this take strings by value, so the views passed on refer to
                      // text that lives for the whole call.
                      return GxStringUtil::htmlFormat(text, size, color, b, i, u);
                    },
                    {none, rt::Value(12)})
      .staticMethod("getClassName", &GxStringUtil::getClassName, {none, rt::Value(false)})
      .staticMethod("getEnumName", &GxStringUtil::getEnumName, {none, rt::Value(false)})
      .staticMethod("formatPackage", &GxStringUtil::formatPackage, {none, rt::Value(false)})
      .staticMethod("getHost", +[](std::string s) { return GxStringUtil::getHost(s); })
      .staticMethod("getDomain", +[](std::string s) { return GxStringUtil::getDomain(s); })
      .staticMethod("sameClassName", &GxStringUtil::sameClassName, {none, none, rt::Value(true)})
      .staticMethod("toIntArray", &GxStringUtil::toIntArray)
      .staticMethod("toFloatArray", &GxStringUtil::toFloatArray)
      .staticMethod("arrayToCSV", &GxStringUtil::arrayToCSV, {none, none, rt::Value(false)})
      .staticMethod("bitmapToCSV", &GxStringUtil::bitmapToCSV, {none, rt::Value(false), rt::Value(1)})
      .staticMethod("imageToCSV", &GxStringUtil::imageToCSV, {none, rt::Value(false), rt::Value(1)})
      .staticMethod("getDebugString",
                    +[](std::vector<rt::Ref<LabelValuePair>> pairs) { return GxStringUtil::getDebugString(pairs); })
      .staticMethod("contains", +[](std::string s, std::string p) { return GxStringUtil::contains(s, p); })
      .staticMethod("remove", +[](std::string s, std::string p) { return GxStringUtil::remove(s, p); })
      .staticMethod("insert",
                    +[](std::string s, int32_t pos, std::string x) { return GxStringUtil::insert(s, pos, x); })
      .staticMethod("sortAlphabetically", &sortAlphabeticallyByName)
      .staticMethod("isNullOrEmpty", &GxStringUtil::isNullOrEmpty);
}

}  // namespace gx
