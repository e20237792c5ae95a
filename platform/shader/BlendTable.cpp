/*
 * Maps blend mode ordinals to names and back, and to the GPU's factors and equation. The functions
 * are pure look-ups, and unknown input falls back to NORMAL or to "no blend mode".
 */
#include "platform/shader/BlendTable.h"

#include <strings.h>

namespace platform::gpu {

namespace {
const char* const kNames[kBlendModeCount] = {"ADD",     "ALPHA",  "DARKEN",   "DIFFERENCE", "ERASE",
                                             "HARDLIGHT", "INVERT", "LAYER",  "LIGHTEN",    "MULTIPLY",
                                             "NORMAL",  "OVERLAY", "SCREEN",  "SHADER",     "SUBTRACT"};
}

const char* blendModeName(int32_t mode) {
  return mode >= 0 && mode < kBlendModeCount ? kNames[mode] : "NORMAL";
}

int32_t blendModeIndex(const char* name) {
  if (!name) return kBlendNone;
  // The position found is the ordinal, so the names must stay in the order of the constants.
  for (int32_t i = 0; i < kBlendModeCount; ++i)
    if (strcasecmp(name, kNames[i]) == 0) return i;
  return kBlendNone;
}

BlendState blendStateFor(int32_t mode) {
  using F = BlendFactor;
  using E = BlendEquation;
  switch (mode) {
    case kBlendAdd: return {F::One, F::One, E::Add};
    // An opaque source of 0.5 over 0.8 gives 0.5 x 0.8 + 0.8 x 0 = 0.4.
    case kBlendMultiply: return {F::DstColor, F::OneMinusSrcAlpha, E::Add};
    case kBlendScreen: return {F::One, F::OneMinusSrcColor, E::Add};
    case kBlendDarken: return {F::One, F::One, E::Min};
    case kBlendLighten: return {F::One, F::One, E::Max};
    case kBlendSubtract: return {F::One, F::One, E::ReverseSubtract};
    default: return {F::One, F::OneMinusSrcAlpha, E::Add};
  }
}

}  // namespace platform::gpu
