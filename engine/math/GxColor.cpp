/*
 * Converts between a packed 32-bit colour and channels, CMYK, HSB, HSL, hex text and names, and
 * derives new colours from old ones. The float models all narrow down to setRGBFloat and then
 * setRGB, which clamps and packs the word. Setters of a derived component read the other
 * components from the current colour and rebuild the whole word, so rounding to 8 bits happens on
 * each such write. The name table and the pattern are shared statics: bootColors has to run before
 * fromString. The last part publishes the operations by name, with the colour as a plain integer.
 */
#include "engine/math/GxColor.h"

#include <cmath>

#include "engine/math/GxMath.h"
#include "platform/regex/Regex.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace gx {

// Also serves as the mark that bootColors has run; fromString throws while either of these two is
// null.
rt::Ref<rt::StringMap> GxColor::colorLookup;
std::unique_ptr<platform::Regex> GxColor::COLOR_REGEX;

namespace {

// A float channel (0..1) as an integer channel; NaN becomes 0 after clamping.
int32_t channelOf(double f) { return rt::roundToInt(f * 255); }

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. Bytes of
// multi-byte characters fall outside both tests, whether char is signed or not.
bool isTrimmed(char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

// The result is a view into the caller's text, not a copy, so that text must outlive it. Text of
// white space alone gives an empty view.
std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

// Changes a to z and leaves other bytes alone, so the result does not depend on the locale.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return out;
}

// Writes the high digit first and keeps a leading zero: 10 gives "0A". Bits above the low eight
// are ignored.
void appendHex2(std::string& out, int32_t channel) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(channel >> 4) & 0xF];
  out += kDigits[channel & 0xF];
}

}  // namespace

void GxColor::bootColors() {
  // A repeated call keeps the existing map, so references to it stay valid.
  if (colorLookup) return;
  auto lookup = rt::New<rt::StringMap>();
  static constexpr std::pair<const char*, int32_t> kNamed[] = {
      {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE}, {"GRAY", GRAY},       {"BLACK", BLACK},   {"GREEN", GREEN},
      {"PLATKIT", PLATKIT},         {"YELLOW", YELLOW}, {"ORANGE", ORANGE}, {"RED", RED},       {"PURPLE", PURPLE},
      {"BLUE", BLUE},               {"BROWN", BROWN}, {"PINK", PINK},       {"MAGENTA", MAGENTA}, {"CYAN", CYAN}};
  for (const auto& [name, value] : kNamed) lookup->set(name, rt::Value(value));
  // Group 2 holds the digits without their prefix. Three or four pairs are accepted, so six or
  // eight digits match and seven do not.
  COLOR_REGEX = std::make_unique<platform::Regex>("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
  // Assigned last: if a step above throws, the map is still null and the next call starts over.
  colorLookup = lookup;
}

// Both must go together. bootColors tests the map alone, so clearing just the pattern would leave
// it null for good and make fromString throw.
void GxColor::resetColors() {
  colorLookup = nullptr;
  COLOR_REGEX.reset();
}

// Starts from the default colour 0; setRGB then overwrites all four channels, so nothing of it
// remains.
GxColor GxColor::fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return GxColor().setRGB(red, green, blue, alpha);
}

GxColor GxColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return GxColor().setRGBFloat(red, green, blue, alpha);
}

GxColor GxColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return GxColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

// When the hue's remainder by 360 is -60 or less, setHSB changes nothing and the result is the
// starting value 0, which is TRANSPARENT. fromHSL behaves the same way.
GxColor GxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  return GxColor().setHSB(hue, saturation, brightness, alpha);
}

GxColor GxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  return GxColor().setHSL(hue, saturation, lightness, alpha);
}

// Tries the hex pattern first and the names second. Text that fits neither gives nullopt rather
// than an error; the throw is kept for a call made before bootColors.
std::optional<GxColor> GxColor::fromString(std::string_view text) {
  if (!COLOR_REGEX || !colorLookup) throw rt::Error("GxColor.fromString: the colour statics are not set up");
  std::string_view s = trimSpaces(text);
  if (auto m = COLOR_REGEX->match(s)) {
    // Both prefixes are replaced by "0x" so that parseInt reads hexadecimal: "#FF8000" becomes
    // "0xFF8000".
    std::string hex = "0x" + m->group(2).value_or("");
    GxColor color(rt::parseInt(hex).value_or(0));
    // Eight characters are "0x" plus six digits, so no alpha was written and the colour is made
    // opaque: "#FF8000" gives 0xFFFF8000. With eight digits the alpha stays as written, even 00.
    if (hex.size() == 8) color.set_alpha(255);
    return color;
  }
  std::string upper = upperAscii(s);
  // A scan instead of a keyed lookup, because both sides are compared in upper case: "red" and
  // "Red" both find "RED".
  for (const auto& [key, value] : colorLookup->entries()) {
    if (upperAscii(key) == upper) return GxColor(value.asInt());
  }
  return std::nullopt;
}

// The index is the hue in degrees, at full saturation and brightness: entry 0 is pure red, entry
// 120 pure green.
std::vector<GxColor> GxColor::getHSBColorWheel(int32_t alpha) {
  std::vector<GxColor> wheel;
  wheel.reserve(360);
  for (int32_t i = 0; i < 360; ++i) {
    GxColor c = fromHSB(i, 1, 1);
    // Set separately because alpha here is an integer of 0 to 255, while fromHSB takes it as a
    // fraction.
    c.set_alpha(alpha);
    wheel.push_back(c);
  }
  return wheel;
}

GxColor GxColor::interpolate(GxColor color1, GxColor color2, double factor) {
  auto mix = [factor](int32_t a, int32_t b) { return rt::toInt32((b - a) * factor + a); };
  return fromRGB(mix(color1.get_red(), color2.get_red()), mix(color1.get_green(), color2.get_green()),
                 mix(color1.get_blue(), color2.get_blue()), mix(color1.get_alpha(), color2.get_alpha()));
}

std::vector<GxColor> GxColor::gradient(GxColor color1, GxColor color2, int32_t steps,
                                       const std::function<double(double)>& ease) {
  std::vector<GxColor> out;
  // Besides giving an empty list, this keeps a negative count from turning into a huge size_t in
  // reserve below.
  if (steps <= 0) return out;
  // One step would divide 0 by 0: it is the first colour.
  if (steps == 1) return {color1};
  out.reserve(size_t(steps));
  for (int32_t i = 0; i < steps; ++i) {
    // Dividing by steps - 1 includes both ends: three steps give t = 0, 0.5 and 1. With an ease
    // function, the ends match the two colours if it maps 0 to 0 and 1 to 1.
    double t = double(i) / double(steps - 1);
    out.push_back(interpolate(color1, color2, ease ? ease(t) : t));
  }
  return out;
}

// Alpha is not passed on, so the default of 1 makes the product opaque whatever the inputs had.
// Two channels of 128 give 128 * 128 / 255 = 64.25, stored as 64; 255 leaves the other channel
// unchanged.
GxColor GxColor::multiply(GxColor lhs, GxColor rhs) {
  return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(), lhs.get_greenFloat() * rhs.get_greenFloat(),
                      lhs.get_blueFloat() * rhs.get_blueFloat());
}

// Sums above 255 are clamped by setRGB: 200 + 100 gives 255. The alphas are not added; the result
// is opaque.
GxColor GxColor::add(GxColor lhs, GxColor rhs) {
  return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(), lhs.get_blue() + rhs.get_blue());
}

// Differences below zero become 0: 100 - 200 gives 0. The order of the operands matters, and the
// result is opaque here too.
GxColor GxColor::subtract(GxColor lhs, GxColor rhs) {
  return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(), lhs.get_blue() - rhs.get_blue());
}

// Each channel is clamped before it is shifted, otherwise an oversized value would spill into its
// neighbour. The work is done unsigned because an alpha of 128 or more reaches the sign bit. (255,
// 128, 0, 255) packs to 0xFFFF8000.
GxColor GxColor::setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  uint32_t rgb = (uint32_t(boundChannel(red)) << 16) | (uint32_t(boundChannel(green)) << 8) | uint32_t(boundChannel(blue));
  value_ = int32_t((uint32_t(boundChannel(alpha)) << 24) | (rgb & 0xFFFFFFu));
  return *this;
}

// Rounds to the nearest step before clamping: 0.5 is 127.5 and becomes 128, and 1.2 is 306 and
// becomes 255.
GxColor GxColor::setRGBFloat(double red, double green, double blue, double alpha) {
  return setRGB(channelOf(red), channelOf(green), channelOf(blue), channelOf(alpha));
}

// An ink and black each take away their share of the light: cyan 0.5 with black 0.5 leaves red at
// 0.25, stored as 64.
GxColor GxColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return setRGB(channelOf((1 - cyan) * (1 - black)), channelOf((1 - magenta) * (1 - black)),
                channelOf((1 - yellow) * (1 - black)), channelOf(alpha));
}

// Chroma is the distance between the largest and smallest channel, and match is the smallest.
// Brightness 0.8 with saturation 0.5 gives 0.4 for both, so the channels lie between 0.4 and 0.8.
GxColor GxColor::setHSB(double hue, double saturation, double brightness, double alpha) {
  double chroma = brightness * saturation;
  double match = brightness - chroma;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

// Lightness is the midpoint of the largest and smallest channel, so chroma is widest at 0.5 and
// shrinks to 0 at black and white. Lightness 0.75 with saturation 1 gives chroma 0.5 and match
// 0.5, for channels between 0.5 and 1.
GxColor GxColor::setHSL(double hue, double saturation, double lightness, double alpha) {
  double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  double match = lightness - chroma / 2;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

// Splits the hue circle into six sectors of 60 degrees. In a sector one channel holds top, one
// holds match, and the third moves between them as mid. Hue 30 with chroma 1 and match 0 gives d =
// 0.5 and mid = 0.5, so sector 0 yields (1, 0.5, 0), stored as 255, 128, 0.
GxColor GxColor::setHSChromaMatch(double hue, double /*saturation*/, double chroma, double match, double alpha) {
  // Hue 390 acts as 30. fmod keeps the sign, so a negative hue stays negative here.
  double h = std::fmod(hue, 360);
  double d = h / 60;
  double mid = chroma * (1 - std::fabs(std::fmod(d, 2) - 1)) + match;
  double top = chroma + match;
  switch (rt::toInt32(d)) {
    case 0: return setRGBFloat(top, mid, match, alpha);
    case 1: return setRGBFloat(mid, top, match, alpha);
    case 2: return setRGBFloat(match, top, mid, alpha);
    case 3: return setRGBFloat(match, mid, top, alpha);
    case 4: return setRGBFloat(mid, match, top, alpha);
    case 5: return setRGBFloat(top, match, mid, alpha);
    default: return *this;  // a hue of -60 or less keeps the colour
  }
}

// Works on the hue in whole degrees and carries saturation, brightness and alpha over: red, at hue
// 0, gives hue 180, which is cyan.
GxColor GxColor::getComplementHarmony() const {
  int32_t hue = rt::toInt32(get_hue());
  return fromHSB(GxMath::wrap(rt::wrapAdd(hue, 180), 0, 350), get_saturation(), get_brightness(), get_alphaFloat());
}

GxColorHarmony GxColor::getAnalogousHarmony(int32_t threshold) const {
  int32_t hue = rt::toInt32(get_hue());
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  // The fields are filled by position, so this order must follow the struct: original, then hue
  // minus threshold as warmer, then hue plus threshold as colder. Hue 100 with 30 gives 70 and
  // 130.
  return {*this, fromHSB(GxMath::wrap(rt::wrapSub(hue, threshold), 0, 350), s, b, a),
          fromHSB(GxMath::wrap(rt::wrapAdd(hue, threshold), 0, 350), s, b, a)};
}

// Like getAnalogousHarmony, but around the opposite hue: hue 20 with a threshold of 30 has its
// opposite at 200 and gives 170 and 230.
GxColorHarmony GxColor::getSplitComplementHarmony(int32_t threshold) const {
  int32_t hue = rt::toInt32(get_hue());
  int32_t opposite = GxMath::wrap(rt::wrapAdd(hue, 180), 0, 350);
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  return {*this, fromHSB(GxMath::wrap(rt::wrapSub(opposite, threshold), 0, 350), s, b, a),
          fromHSB(GxMath::wrap(rt::wrapAdd(opposite, threshold), 0, 350), s, b, a)};
}

GxColorTriadicHarmony GxColor::getTriadicHarmony() const {
  int32_t hue = rt::toInt32(get_hue());
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  GxColor second = fromHSB(GxMath::wrap(rt::wrapAdd(hue, 120), 0, 359), s, b, a);
  // Steps on from the second colour's hue as read back from its 8-bit channels and cut to whole
  // degrees, so it need not be exactly 240 past the first.
  GxColor third = fromHSB(GxMath::wrap(rt::wrapAdd(rt::toInt32(second.get_hue()), 120), 0, 359), s, b, a);
  return {*this, second, third};
}

// Digits follow the order of the packed word, alpha first: RED gives "0xFFFF0000", or "0xFF0000"
// without alpha.
std::string GxColor::toHexString(bool withAlpha, bool withPrefix) const {
  std::string out = withPrefix ? "0x" : "";
  if (withAlpha) appendHex2(out, get_alpha());
  appendHex2(out, get_red());
  appendHex2(out, get_green());
  appendHex2(out, get_blue());
  return out;
}

// Alpha is dropped: ORANGE gives "#FFA500".
std::string GxColor::toWebString() const {
  std::string out = "#";
  out += toHexString(false, false);
  return out;
}

// Builds three lines without a final newline: the hex form, the integer channels, and the derived
// values rounded to two decimals.
std::string GxColor::getColorInfo() const {
  auto num = [](double v) { return rt::numberToString(GxMath::roundDecimal(v, 2)); };
  std::string out = toHexString(true, true);
  out += "\nAlpha: " + rt::intToString(get_alpha()) + " Red: " + rt::intToString(get_red()) +
         " Green: " + rt::intToString(get_green()) + " Blue: " + rt::intToString(get_blue());
  out += "\nHue: " + num(get_hue()) + " Saturation: " + num(get_saturation()) + " Brightness: " +
         num(get_brightness()) + " Lightness: " + num(get_lightness());
  return out;
}

// Scales the lightness toward 0 on a copy: with a factor of 0.2, a lightness of 0.5 is set to 0.4.
// Clamping the factor keeps the lightness from turning negative.
GxColor GxColor::getDarkened(double factor) const {
  factor = GxMath::bound(factor, 0, 1);
  GxColor out = *this;
  out.set_lightness(out.get_lightness() * (1 - factor));
  return out;
}

// Moves the lightness over a share of what is left up to 1: with 0.2, a lightness of 0.5 is set to
// 0.6. The clamped factor keeps it from passing 1.
GxColor GxColor::getLightened(double factor) const {
  factor = GxMath::bound(factor, 0, 1);
  GxColor out = *this;
  out.set_lightness(out.get_lightness() + (1 - out.get_lightness()) * factor);
  return out;
}

// Flips the low 24 bits and keeps alpha, so inverting twice restores the colour: 0xFF102030
// becomes 0xFFEFDFCF.
GxColor GxColor::getInverted() const {
  return GxColor(int32_t((uint32_t(value_) & 0xFF000000u) | (~uint32_t(value_) & 0x00FFFFFFu)));
}

// This is the HSB brightness as well; with minColor it also yields saturation and lightness, so a
// change here alters those getters.
double GxColor::maxColor() const { return std::fmax(get_redFloat(), std::fmax(get_greenFloat(), get_blueFloat())); }
double GxColor::minColor() const { return std::fmin(get_redFloat(), std::fmin(get_greenFloat(), get_blueFloat())); }

// The channel holds the rounded value, not v: after writing 0.5, get_redFloat gives 128 / 255,
// about 0.502.
double GxColor::set_redFloat(double v) {
  set_red(channelOf(v));
  return v;
}
double GxColor::set_greenFloat(double v) {
  set_green(channelOf(v));
  return v;
}
double GxColor::set_blueFloat(double v) {
  set_blue(channelOf(v));
  return v;
}
double GxColor::set_alphaFloat(double v) {
  set_alpha(channelOf(v));
  return v;
}

// The other components are read as arguments before setCMYK writes the word, so they still
// describe the old colour.
double GxColor::set_cyan(double v) {
  setCMYK(v, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
  return v;
}
double GxColor::set_magenta(double v) {
  setCMYK(get_cyan(), v, get_yellow(), get_black(), get_alphaFloat());
  return v;
}
double GxColor::set_yellow(double v) {
  setCMYK(get_cyan(), get_magenta(), v, get_black(), get_alphaFloat());
  return v;
}
double GxColor::set_black(double v) {
  setCMYK(get_cyan(), get_magenta(), get_yellow(), v, get_alphaFloat());
  return v;
}

// Places the three channels 120 degrees apart on a circle and takes the direction of their sum,
// with red at 0. Blue gives atan2(-1.73, -1), which is -120 degrees and returns as 240.
double GxColor::get_hue() const {
  double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
  double a = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
  // A grey has equal channels, so both atan2 arguments are 0 and the hue is 0.
  double hue = a != 0 ? (180 / M_PI) * a : 0;
  return hue < 0 ? hue + 360 : hue;
}

// On a grey other than black the saturation is 0, so a new hue leaves no trace in the stored
// colour.
double GxColor::set_hue(double v) {
  setHSB(v, get_saturation(), get_brightness(), get_alphaFloat());
  return v;
}
// A grey reports hue 0, so raising its saturation tints it red.
double GxColor::set_saturation(double v) {
  setHSB(get_hue(), v, get_brightness(), get_alphaFloat());
  return v;
}
double GxColor::set_brightness(double v) {
  setHSB(get_hue(), get_saturation(), v, get_alphaFloat());
  return v;
}
double GxColor::set_lightness(double v) {
  setHSL(get_hue(), get_saturation(), v, get_alphaFloat());
  return v;
}

namespace {

using C = GxColor;

rt::Value colorList(const std::vector<GxColor>& list) { return rt::toValue(list); }

// Colours go in as plain integers, the same form the other by-name calls use for them.
rt::Value harmonyRecord(const GxColorHarmony& h) {
  auto r = rt::newRecord();
  r->set("original", rt::Value(h.original.toInt()));
  r->set("warmer", rt::Value(h.warmer.toInt()));
  r->set("colder", rt::Value(h.colder.toInt()));
  return rt::Value(r);
}

// A getter by name: the colour is the first argument.
template <auto Getter>
auto getterByName() {
  // The plus turns the lambda into a plain function pointer; this works because Getter is a
  // template argument and nothing is captured.
  return +[](GxColor c) { return (c.*Getter)(); };
}
// A setter by name: changes a copy of the colour and returns the value given.
template <auto Setter, class V>
auto setterByName() {
  // V has to be named by the caller: int32_t for the integer channels, double for the float
  // components.
  return +[](GxColor c, V v) { return (c.*Setter)(v); };
}

}  // namespace

// Default lists line up with the parameters by position, and a null entry marks one without a
// default. For operations on a colour value the first entry stands for the colour itself. The set
// operations on several components return the changed colour, since the caller's integer cannot be
// altered.
GX_DEFINE_CLASS(GxColorClass, "gx.math.GxColor") {
  const rt::Value none;
  c.staticField("TRANSPARENT", &C::TRANSPARENT)
      .staticField("WHITE", &C::WHITE)
      .staticField("GRAY", &C::GRAY)
      .staticField("BLACK", &C::BLACK)
      .staticField("GREEN", &C::GREEN)
      .staticField("PLATKIT", &C::PLATKIT)
      .staticField("YELLOW", &C::YELLOW)
      .staticField("ORANGE", &C::ORANGE)
      .staticField("RED", &C::RED)
      .staticField("PURPLE", &C::PURPLE)
      .staticField("BLUE", &C::BLUE)
      .staticField("BROWN", &C::BROWN)
      .staticField("PINK", &C::PINK)
      .staticField("MAGENTA", &C::MAGENTA)
      .staticField("CYAN", &C::CYAN)
      .staticGetter("colorLookup", [] { return rt::Value(C::colorLookup); })
      .staticMethod("_new", +[](int32_t v) { return GxColor(v); })
      .staticMethod("fromInt", &C::fromInt)
      .staticMethod("fromRGB", &C::fromRGB, {none, none, none, rt::Value(255)})
      .staticMethod("fromRGBFloat", &C::fromRGBFloat, {none, none, none, rt::Value(1)})
      .staticMethod("fromCMYK", &C::fromCMYK, {none, none, none, none, rt::Value(1)})
      .staticMethod("fromHSB", &C::fromHSB, {none, none, none, rt::Value(1)})
      .staticMethod("fromHSL", &C::fromHSL, {none, none, none, rt::Value(1)})
      .staticMethod("fromString", +[](std::string s) { return GxColor::fromString(s); })
      .staticMethod("getHSBColorWheel", +[](int32_t a) { return colorList(GxColor::getHSBColorWheel(a)); },
                    {rt::Value(255)})
      .staticMethod("interpolate", &C::interpolate, {none, none, rt::Value(0.5)})
      .staticMethod("gradient",
                    +[](GxColor a, GxColor b, int32_t steps, rt::Value ease) {
                      std::function<double(double)> f;
                      // With a null ease, f stays empty and gradient uses t unchanged. The
                      // callback is captured by value, so f holds its own reference while gradient
                      // runs.
                      if (!ease.isNull()) f = [ease](double t) { return rt::valueToFloat(rt::call(ease, {rt::Value(t)})); };
                      return colorList(GxColor::gradient(a, b, steps, f));
                    })
      .staticMethod("multiply", &C::multiply)
      .staticMethod("add", &C::add)
      .staticMethod("subtract", &C::subtract)
      .staticMethod("setRGB", +[](GxColor c, int32_t r, int32_t g, int32_t b, int32_t a) { return c.setRGB(r, g, b, a); },
                    {none, none, none, none, rt::Value(255)})
      .staticMethod("setRGBFloat",
                    +[](GxColor c, double r, double g, double b, double a) { return c.setRGBFloat(r, g, b, a); },
                    {none, none, none, none, rt::Value(1)})
      .staticMethod("setCMYK",
                    +[](GxColor c, double cy, double m, double y, double k, double a) { return c.setCMYK(cy, m, y, k, a); },
                    {none, none, none, none, none, rt::Value(1)})
      .staticMethod("setHSB", +[](GxColor c, double h, double s, double b, double a) { return c.setHSB(h, s, b, a); })
      .staticMethod("setHSL", +[](GxColor c, double h, double s, double l, double a) { return c.setHSL(h, s, l, a); })
      .staticMethod("setHSChromaMatch", +[](GxColor c, double h, double s, double ch, double m, double a) {
        return c.setHSChromaMatch(h, s, ch, m, a);
      })
      .staticMethod("getComplementHarmony", +[](GxColor c) { return c.getComplementHarmony(); })
      .staticMethod("getAnalogousHarmony", +[](GxColor c, int32_t t) { return harmonyRecord(c.getAnalogousHarmony(t)); },
                    {none, rt::Value(30)})
      .staticMethod("getSplitComplementHarmony",
                    +[](GxColor c, int32_t t) { return harmonyRecord(c.getSplitComplementHarmony(t)); },
                    {none, rt::Value(30)})
      .staticMethod("getTriadicHarmony",
                    +[](GxColor c) {
                      auto t = c.getTriadicHarmony();
                      auto r = rt::newRecord();
                      r->set("color1", rt::Value(t.color1.toInt()));
                      r->set("color2", rt::Value(t.color2.toInt()));
                      r->set("color3", rt::Value(t.color3.toInt()));
                      return rt::Value(r);
                    })
      .staticMethod("to24Bit", +[](GxColor c) { return c.to24Bit(); })
      .staticMethod("toHexString", +[](GxColor c, bool a, bool p) { return c.toHexString(a, p); },
                    {none, rt::Value(true), rt::Value(true)})
      .staticMethod("toWebString", +[](GxColor c) { return c.toWebString(); })
      .staticMethod("getColorInfo", +[](GxColor c) { return c.getColorInfo(); })
      .staticMethod("getDarkened", +[](GxColor c, double f) { return c.getDarkened(f); }, {none, rt::Value(0.2)})
      .staticMethod("getLightened", +[](GxColor c, double f) { return c.getLightened(f); }, {none, rt::Value(0.2)})
      .staticMethod("getInverted", +[](GxColor c) { return c.getInverted(); })
      .staticMethod("maxColor", +[](GxColor c) { return c.maxColor(); })
      .staticMethod("minColor", +[](GxColor c) { return c.minColor(); })
      .staticMethod("getThis", +[](GxColor c) { return c; })
      .staticMethod("validate", +[](GxColor) {})
      // The colour argument takes no part in the result.
      .staticMethod("boundChannel", +[](GxColor, int32_t v) { return GxColor::boundChannel(v); })
      .staticMethod("get_red", getterByName<&C::get_red>())
      .staticMethod("get_green", getterByName<&C::get_green>())
      .staticMethod("get_blue", getterByName<&C::get_blue>())
      .staticMethod("get_alpha", getterByName<&C::get_alpha>())
      .staticMethod("get_redFloat", getterByName<&C::get_redFloat>())
      .staticMethod("get_greenFloat", getterByName<&C::get_greenFloat>())
      .staticMethod("get_blueFloat", getterByName<&C::get_blueFloat>())
      .staticMethod("get_alphaFloat", getterByName<&C::get_alphaFloat>())
      .staticMethod("get_cyan", getterByName<&C::get_cyan>())
      .staticMethod("get_magenta", getterByName<&C::get_magenta>())
      .staticMethod("get_yellow", getterByName<&C::get_yellow>())
      .staticMethod("get_black", getterByName<&C::get_black>())
      .staticMethod("get_hue", getterByName<&C::get_hue>())
      .staticMethod("get_saturation", getterByName<&C::get_saturation>())
      .staticMethod("get_brightness", getterByName<&C::get_brightness>())
      .staticMethod("get_lightness", getterByName<&C::get_lightness>())
      .staticMethod("set_red", setterByName<&C::set_red, int32_t>())
      .staticMethod("set_green", setterByName<&C::set_green, int32_t>())
      .staticMethod("set_blue", setterByName<&C::set_blue, int32_t>())
      .staticMethod("set_alpha", setterByName<&C::set_alpha, int32_t>())
      .staticMethod("set_redFloat", setterByName<&C::set_redFloat, double>())
      .staticMethod("set_greenFloat", setterByName<&C::set_greenFloat, double>())
      .staticMethod("set_blueFloat", setterByName<&C::set_blueFloat, double>())
      .staticMethod("set_alphaFloat", setterByName<&C::set_alphaFloat, double>())
      .staticMethod("set_cyan", setterByName<&C::set_cyan, double>())
      .staticMethod("set_magenta", setterByName<&C::set_magenta, double>())
      .staticMethod("set_yellow", setterByName<&C::set_yellow, double>())
      .staticMethod("set_black", setterByName<&C::set_black, double>())
      .staticMethod("set_hue", setterByName<&C::set_hue, double>())
      .staticMethod("set_saturation", setterByName<&C::set_saturation, double>())
      .staticMethod("set_brightness", setterByName<&C::set_brightness, double>())
      .staticMethod("set_lightness", setterByName<&C::set_lightness, double>());
}

}  // namespace gx
