#pragma once
// The wave program: each pixel samples the sprite's texture at a coordinate
// shifted by a moving sine wave. Its parameters (uTime, effectType, uSpeed,
// uFrequency, uWaveAmplitude) are set by name through WiggleEffect. The
// sample is drawn as it is: the sprite's alpha and colour transform are not
// applied.
#include <array>

#include "engine/render/GxGraphicsShader.h"

namespace game {

class WiggleShader : public gx::GxGraphicsShader {
  GX_CLASS(WiggleShader, gx::GxGraphicsShader)
 public:
  // The wave's fragment program (after the engine's fragment header).
  static const char* waveSource();
  // The coordinate the program samples for the texture coordinate (x, y); the
  // same function as the program's, for tests and for drawing without a GPU.
  static std::array<double, 2> shiftedCoord(int32_t effectType, double x, double y, double time, double speed,
                                            double frequency, double amplitude);

  void construct();
};

}  // namespace game
