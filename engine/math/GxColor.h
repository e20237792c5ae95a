#pragma once
// The engine's colour: one 32-bit word AARRGGBB. A plain value, copied and
// never allocated, interchangeable with its 32-bit integer: by name a colour
// is an int32 (negative when alpha >= 128); pixels take it as uint32_t.
//
// Setters change the colour they are applied to and return the value given.
// Channels written from floats are rounded with floor(x + 0.5); every
// composed channel is clamped to 0..255, and one computed from NaN becomes 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace platform {
class Regex;
}

namespace gx {

struct GxColorHarmony;
struct GxColorTriadicHarmony;

class GxColor {
 public:
  static constexpr int32_t TRANSPARENT = 0x00000000;
  static constexpr int32_t WHITE = int32_t(0xFFFFFFFFu);
  static constexpr int32_t GRAY = int32_t(0xFF808080u);
  static constexpr int32_t BLACK = int32_t(0xFF000000u);
  static constexpr int32_t GREEN = int32_t(0xFF008000u);
  static constexpr int32_t PLATKIT = int32_t(0xFF00FF00u);
  static constexpr int32_t YELLOW = int32_t(0xFFFFFF00u);
  static constexpr int32_t ORANGE = int32_t(0xFFFFA500u);
  static constexpr int32_t RED = int32_t(0xFFFF0000u);
  static constexpr int32_t PURPLE = int32_t(0xFF800080u);
  static constexpr int32_t BLUE = int32_t(0xFF0000FFu);
  static constexpr int32_t BROWN = int32_t(0xFF8B4513u);
  static constexpr int32_t PINK = int32_t(0xFFFFC0CBu);
  static constexpr int32_t MAGENTA = int32_t(0xFFFF00FFu);
  static constexpr int32_t CYAN = int32_t(0xFF00FFFFu);

  // The named colours and the colour pattern (below) are created by
  // bootColors and never change afterwards.
  static void bootColors();
  static void resetColors();

  constexpr GxColor(int32_t value = 0) : value_(value) {}
  constexpr operator int32_t() const { return value_; }
  constexpr int32_t toInt() const { return value_; }
  constexpr uint32_t pixel() const { return uint32_t(value_); }

  // Construction.
  static GxColor fromInt(int32_t value) { return GxColor(value); }
  static GxColor fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  static GxColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
  static GxColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  static GxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static GxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  // "#RRGGBB", "0xAARRGGBB" (either prefix, any letter case), or a name of
  // colorLookup in any letter case; white space around it is ignored.
  static std::optional<GxColor> fromString(std::string_view text);
  static std::vector<GxColor> getHSBColorWheel(int32_t alpha = 255);
  static GxColor interpolate(GxColor color1, GxColor color2, double factor = 0.5);
  // steps colours from color1 to color2; one step gives [color1].
  static std::vector<GxColor> gradient(GxColor color1, GxColor color2, int32_t steps,
                                       const std::function<double(double)>& ease = nullptr);
  static GxColor multiply(GxColor lhs, GxColor rhs);
  static GxColor add(GxColor lhs, GxColor rhs);
  static GxColor subtract(GxColor lhs, GxColor rhs);

  // Operations of a colour value.
  GxColor setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  GxColor setRGBFloat(double red, double green, double blue, double alpha = 1);
  GxColor setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  GxColor setHSB(double hue, double saturation, double brightness, double alpha);
  GxColor setHSL(double hue, double saturation, double lightness, double alpha);
  GxColor setHSChromaMatch(double hue, double saturation, double chroma, double match, double alpha);

  GxColor getComplementHarmony() const;
  GxColorHarmony getAnalogousHarmony(int32_t threshold = 30) const;
  GxColorHarmony getSplitComplementHarmony(int32_t threshold = 30) const;
  GxColorTriadicHarmony getTriadicHarmony() const;

  GxColor to24Bit() const { return GxColor(value_ & 0x00FFFFFF); }
  std::string toHexString(bool withAlpha = true, bool withPrefix = true) const;
  std::string toWebString() const;
  std::string getColorInfo() const;
  GxColor getDarkened(double factor = 0.2) const;
  GxColor getLightened(double factor = 0.2) const;
  GxColor getInverted() const;
  double maxColor() const;
  double minColor() const;
  GxColor getThis() const { return *this; }
  void validate() const {}
  static int32_t boundChannel(int32_t value) { return value > 255 ? 255 : (value < 0 ? 0 : value); }

  // Channels.
  int32_t get_red() const { return (value_ >> 16) & 0xFF; }
  int32_t get_green() const { return (value_ >> 8) & 0xFF; }
  int32_t get_blue() const { return value_ & 0xFF; }
  int32_t get_alpha() const { return (value_ >> 24) & 0xFF; }
  int32_t set_red(int32_t v) { return setChannel(16, v); }
  int32_t set_green(int32_t v) { return setChannel(8, v); }
  int32_t set_blue(int32_t v) { return setChannel(0, v); }
  int32_t set_alpha(int32_t v) { return setChannel(24, v); }
  double get_redFloat() const { return get_red() / 255.0; }
  double get_greenFloat() const { return get_green() / 255.0; }
  double get_blueFloat() const { return get_blue() / 255.0; }
  double get_alphaFloat() const { return get_alpha() / 255.0; }
  double set_redFloat(double v);
  double set_greenFloat(double v);
  double set_blueFloat(double v);
  double set_alphaFloat(double v);
  // CMYK; a colour of brightness 0 gives NaN for cyan, magenta and yellow.
  double get_cyan() const { return (1 - get_redFloat() - get_black()) / get_brightness(); }
  double get_magenta() const { return (1 - get_greenFloat() - get_black()) / get_brightness(); }
  double get_yellow() const { return (1 - get_blueFloat() - get_black()) / get_brightness(); }
  double get_black() const { return 1 - get_brightness(); }
  double set_cyan(double v);
  double set_magenta(double v);
  double set_yellow(double v);
  double set_black(double v);
  // HSB and HSL; saturation is the HSB one in every use.
  double get_hue() const;
  double get_saturation() const { return (maxColor() - minColor()) / get_brightness(); }
  double get_brightness() const { return maxColor(); }
  double get_lightness() const { return (maxColor() + minColor()) / 2; }
  double set_hue(double v);
  double set_saturation(double v);
  double set_brightness(double v);
  double set_lightness(double v);

 private:
  // The registration reads the colour statics by name.
  friend class GxColorClass;

  // The fifteen named colours ("TRANSPARENT" ... "CYAN"), and the pattern
  // "^(0x|#)(([A-F0-9]{2}){3,4})$" (case-insensitive); both are created by
  // the start-up sequence (bootColors) and never change afterwards.
  static rt::Ref<rt::StringMap> colorLookup;
  static std::unique_ptr<platform::Regex> COLOR_REGEX;

  int32_t setChannel(int shift, int32_t v) {
    uint32_t mask = ~(0xFFu << shift);
    value_ = int32_t((uint32_t(value_) & mask) | (uint32_t(boundChannel(v)) << shift));
    return v;
  }
  int32_t value_;
};

// By name these are records with the same fields.
struct GxColorHarmony {
  GxColor original, warmer, colder;
};
struct GxColorTriadicHarmony {
  GxColor color1, color2, color3;
};

// The record of the colour operations by name ("gx.math.GxColor"): every
// operation of a colour value takes the colour as its first argument.
class GxColorClass : public rt::Object {
  GX_CLASS(GxColorClass, rt::Object)
};

}  // namespace gx

// By name a colour is its 32-bit integer; a float keeps its low 32 bits
// (so 4294901760, red written as a plain number, stays red).
template <>
struct rt::FromValue<gx::GxColor> {
  static gx::GxColor get(const rt::Value& v) noexcept {
    return gx::GxColor(v.isFloat() ? rt::toInt32(v.asFloat()) : rt::valueToInt(v));
  }
};
template <>
struct rt::ToValue<gx::GxColor> {
  static rt::Value get(gx::GxColor c) noexcept { return rt::Value(c.toInt()); }
};
