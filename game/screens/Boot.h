#pragma once
namespace game {
// Registers the front screens' classes by name; after bootData.
void bootScreens();
}  // namespace game
