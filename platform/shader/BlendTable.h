#pragma once
// GPU blend factors of the display kit's blend modes, for colours
// premultiplied by alpha. Modes are numbered ADD 0 ... SUBTRACT 14 (the kit's
// order); -1 stands for "no blend mode" and draws as NORMAL.
#include <cstdint>

namespace platform::gpu {

enum class BlendFactor : uint8_t { One, OneMinusSrcAlpha, DstColor, OneMinusSrcColor };
enum class BlendEquation : uint8_t { Add, Min, Max, ReverseSubtract };

struct BlendState {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  BlendEquation equation = BlendEquation::Add;
  friend bool operator==(const BlendState&, const BlendState&) = default;
};

inline constexpr int32_t kBlendModeCount = 15;
inline constexpr int32_t kBlendNone = -1;
// The ordinals the table treats specially.
inline constexpr int32_t kBlendAdd = 0, kBlendDarken = 2, kBlendLighten = 8, kBlendMultiply = 9,
                         kBlendNormal = 10, kBlendOverlay = 11, kBlendScreen = 12, kBlendSubtract = 14;

// The mode names in ordinal order ("ADD" ... "SUBTRACT").
const char* blendModeName(int32_t mode);
// The ordinal of a name, upper or lower case; -1 when unknown.
int32_t blendModeIndex(const char* name);

// The table: ADD (one, one, add); MULTIPLY (dst colour, 1 - src alpha, add);
// SCREEN (one, 1 - src colour, add); DARKEN (one, one, min); LIGHTEN
// (one, one, max); SUBTRACT (one, one, reverse subtract); every other mode and
// -1: (one, 1 - src alpha, add).
BlendState blendStateFor(int32_t mode);

}  // namespace platform::gpu
