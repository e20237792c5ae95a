#pragma once
// Test fixtures of the GPU layer: programs written the way the engine's
// shader and the game's wave shader write theirs, and a small bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shader/Shader.h"

namespace gputest {

extern const char* const kEngineVertex;
std::string engineFragmentText();
// The engine fragment header (declarations and gx_texture2D) plus the wave.
std::string waveFragment();

// Built like the engine's shader: sources unless a subclass set them, the
// kit constructor, marked generated, initialised.
class EngineShader : public platform::GraphicsShader {
  GX_CLASS(EngineShader, platform::GraphicsShader)
  void construct();
};

class WaveShader : public EngineShader {
  GX_CLASS(WaveShader, EngineShader)
  void construct();
};

}  // namespace gputest
