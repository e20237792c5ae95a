#pragma once
// What free play and the story menu show when a song's chart does not
// load: the song and difficulty, and the loader's reason (its one log line
// names the file). The menu stays as it was.
#include <cstdint>
#include <string>

#include "engine/render/GxText.h"

namespace game {

// "Cannot play <song> (<DIFFICULTY>): <reason>", the reason taken from the
// loader's error "Cannot load chart <id>: <reason>" and cut to fit the screen.
std::string cannotPlayText(const std::string& song, int32_t difficulty, const std::string& loaderError);

// The line near the bottom of the screen it is shown in (empty at first).
rt::Ref<gx::GxText> makeLoadErrorText();

}  // namespace game
