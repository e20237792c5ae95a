#pragma once
// The asset types of the mod file index: text constants, each its own name.
#include <optional>
#include <string>

namespace mods {

struct ModkitAssetType {
  static constexpr const char* BYTES = "BYTES";
  static constexpr const char* TEXT = "TEXT";
  static constexpr const char* IMAGE = "IMAGE";
  static constexpr const char* VIDEO = "VIDEO";
  static constexpr const char* FONT = "FONT";
  static constexpr const char* AUDIO_GENERIC = "AUDIO_GENERIC";
  static constexpr const char* AUDIO_MUSIC = "AUDIO_MUSIC";
  static constexpr const char* AUDIO_SOUND = "AUDIO_SOUND";
  static constexpr const char* MANIFEST = "MANIFEST";
  static constexpr const char* TEMPLATE = "TEMPLATE";
  static constexpr const char* UNKNOWN = "UNKNOWN";

  // The upper-cased text when it names a type, else UNKNOWN.
  static std::string fromString(const std::optional<std::string>& text);
};

}  // namespace mods
