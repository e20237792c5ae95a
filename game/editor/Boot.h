#pragma once
namespace game {
// Registers the chart editor by name ("game.editor.ChartingState"); after bootPlay.
void bootEditor();
}  // namespace game
