/*
 * Matches free text against the known type names, and turns a framework into its name.
 */
#include "mods/backends/ModkitAssetType.h"

#include "mods/backends/Framework.h"
#include <algorithm>

namespace mods {

std::string ModkitAssetType::fromString(const std::optional<std::string>& text) {
  if (!text) return UNKNOWN;
  std::string upper = *text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
  for (const char* name : {BYTES, TEXT, IMAGE, VIDEO, FONT, AUDIO_GENERIC, AUDIO_MUSIC, AUDIO_SOUND, MANIFEST, TEMPLATE})
    if (upper == name) return upper;
  return UNKNOWN;
}

std::string toString(Framework framework) {
  // Indexed by the enum's value, so the order must follow Framework: STAGEKIT is 2 and picks the
  // third entry.
  static const char* const names[] = {"NME", "PLATKIT", "STAGEKIT", "HEAPS", "KHA", "CUSTOM", "UNKNOWN"};
  return names[int(framework)];
}

}  // namespace mods
