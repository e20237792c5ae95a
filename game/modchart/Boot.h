#pragma once

namespace game {

// Registers the modchart host and the interpreter by name and makes the
// script sprite registry (once).
void bootModchart();

}  // namespace game
