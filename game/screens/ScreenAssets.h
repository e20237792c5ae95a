#pragma once
// The front screens' asset ids, each checked where it is used: a missing
// image, atlas, music or sound writes one line naming it and the screen goes
// on with an empty sprite or silence (the engine's loaders give those
// quietly).
#include <optional>
#include <string>

#include "engine/graphics/frames/GxAtlasFrames.h"

namespace game {

std::string checkedImage(const std::string& key, const std::optional<std::string>& library = std::nullopt);
std::string checkedMusic(const std::string& key);
std::string checkedSound(const std::string& key);
// The Sparrow atlas of the key (null when its image or frame list is missing).
rt::Ref<gx::GxAtlasFrames> checkedAtlas(const std::string& key);

}  // namespace game
