// The program as the game's benchmarks see it: booted, a headless window and
// stage, the main object at a fixed 120 cap, the game object at 120 updates
// and draws a second, and every manifest entry registered.
#pragma once

#include "engine/core/game/GxGame.h"
#include "platform/app/Application.h"

namespace benchgame {

struct World {
  rt::Ref<platform::Application> application;
  rt::Ref<gx::GxGame> game;
};

// Made on the first call with the project root as the working folder, and
// kept to the end of the process: tearing the kit down after the other
// statics are gone would crash the exit. bindSave also binds the game's save
// slot and fills its defaults, as the title screen does.
World& world(bool bindSave = false);

}  // namespace benchgame
