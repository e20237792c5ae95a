#pragma once
// Static text functions of the engine: times, money amounts, byte sizes,
// lists as text, font markup, class names, the host and domain of an address,
// comma-separated numbers and tile maps, and the debug text behind the
// toString of engine classes. Floats are written with "%.15g"; lengths and
// positions in texts count code points.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace gx {

class LabelValuePair;

class GxStringUtil : public rt::Object {
  GX_CLASS(GxStringUtil, rt::Object)
 public:
  // The absolute difference in seconds, then "s": 1500 ms apart give "1.5s".
  static std::string formatTicks(int32_t startTicks, int32_t endTicks);
  // Minutes, ":", two-digit seconds [".", two-digit hundredths]; negative
  // times are not treated specially (-5 gives "0:0-5").
  static std::string formatTime(double seconds, bool showHundredths = false);
  // The elements' text forms joined by ", "; "" for null or empty.
  static std::string formatArray(const rt::Ref<rt::Array>& array);
  // The keys joined by ", ".
  static std::string formatStringMap(const rt::Ref<rt::StringMap>& map);
  // Grouped by thousands, cents cut (not rounded). A non-finite amount counts
  // as 0.
  static std::string formatMoney(double amount, bool showDecimals = true, bool englishStyle = true);
  // "1.5kB"; units up to "PB".
  static std::string formatBytes(double bytes, int32_t precision = 2);
  static std::string filterDigits(std::string_view input);
  // Font markup around the text; the underline tag is the outermost. A null
  // colour counts as "FFFFFF".
  static std::string htmlFormat(std::string_view text, int32_t size = 12,
                                const std::optional<std::string>& color = std::string("FFFFFF"), bool bold = false,
                                bool italic = false, bool underlined = false);
  // The registered name of a class (or of an object's class), dots between
  // packages; the last component when simple. Null for null or a free-form
  // object.
  static std::optional<std::string> getClassName(const rt::Value& objectOrClass, bool simple = false);
  static std::optional<std::string> getEnumName(const rt::Value& enumValue, bool simple = false);
  static std::optional<std::string> formatPackage(const std::optional<std::string>& name, bool simple = false);
  static bool sameClassName(const rt::Value& object1, const rt::Value& object2, bool simple = true);
  // The host of an address, percent escapes decoded, lower case; "" when
  // there is none.
  static std::string getHost(std::string_view url);
  // The last two labels of the host ("co.uk"); "" for localhost, dotted
  // numbers and bracketed addresses.
  static std::string getDomain(std::string_view url);
  // Comma-separated numbers; null (nothing) for a null or empty text. A part
  // without a number gives 0 (integers) or NaN (floats).
  static std::optional<std::vector<int32_t>> toIntArray(const std::optional<std::string>& data);
  static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);
  // Rows of width values, ", " between values and a line feed between rows;
  // invert swaps 0 and 1 only. A width of 0 or less gives "".
  static std::string arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert = false);
  // A bitmap as tile text: with a colour map, each pixel's index in it (-1
  // when absent; the map's entries lose their alpha in place); without one,
  // 1 for black and 0 for anything else (invert swaps them). A scale of 2 or
  // more first enlarges every pixel to a scale x scale block.
  static std::string bitmapToCSV(const rt::Ref<platform::BitmapData>& bitmap, bool invert = false, int32_t scale = 1,
                                 const rt::Ref<rt::Array>& colorMap = nullptr);
  // An image class (made without arguments; its bitmapData field is read) as
  // tile text. Asset ids need the asset catalogue, not in this build: they,
  // and anything without a bitmap, give "".
  static std::string imageToCSV(const rt::Value& image, bool invert = false, int32_t scale = 1,
                                const rt::Ref<rt::Array>& colorMap = nullptr);
  // "(label: value | ...)", numbers rounded to the debugger's precision; every
  // pair goes back to its pool. An empty list gives "()".
  static std::string getDebugString(const std::vector<rt::Ref<LabelValuePair>>& pairs);
  static bool contains(std::string_view s, std::string_view part);
  static std::string remove(std::string_view s, std::string_view part);
  // The insertion placed before the position; a negative position keeps
  // nothing before it and counts the rest from the end ("abc", -1, "X" ->
  // "Xc").
  static std::string insert(std::string_view s, int32_t position, std::string_view insertion);
  // Sorted in place by lower-cased text (stable); returns the list.
  static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
  static bool isNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

  // The rounding precision of debug text: the debugger front end's
  // `precision`, read on each call. The facade points it at its debugger;
  // until then it is 3. Returns the previous source.
  static const int32_t* setPrecisionSource(const int32_t* precision);
  static int32_t debugPrecision();
};

}  // namespace gx
