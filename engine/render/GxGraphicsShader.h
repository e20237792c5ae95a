#pragma once
// The engine's shader: the kit's graphics shader with a per-vertex alpha,
// colour multiplier and colour offset. Every cached graphic owns one, a
// sprite may carry its own, and game shaders derive from it.
//
// The names `gx_texture2D`, `bitmap`, `alpha`, `colorMultiplier`,
// `colorOffset`, `hasTransform`, `hasColorTransform` and the `stagekit_`
// varyings are a contract with derived shaders: their fragment programs
// begin with fragmentHeader() and sample through gx_texture2D, and they keep
// the engine's vertex program.
#include <string>

#include "platform/shader/Shader.h"

namespace gx {

class GxGraphicsShader : public platform::GraphicsShader {
  GX_CLASS(GxGraphicsShader, platform::GraphicsShader)
 public:

  // The engine's vertex program.
  static const char* vertexSource();
  // The fragment declarations and gx_texture2D, without main.
  static const char* fragmentHeader();
  // The engine's fragment program: fragmentHeader() and a main that samples
  // through gx_texture2D.
  static std::string fragmentSource();

  // Each source a subclass has not set before calling this gets the engine
  // program; then the kit's construction, marked generated, initialised.
  // Needs no GL context.
  void construct();

  // Whether the shader runs the engine's own two programs (at full
  // precision), whose output with hasTransform and no colour transform is
  // the texture times the chain alpha times the per-vertex alpha; a derived
  // program may give anything.
  bool runsEngineProgram() const;

  platform::ShaderParameter* alpha() const { return param("alpha"); }
  platform::ShaderParameter* colorMultiplier() const { return param("colorMultiplier"); }
  platform::ShaderParameter* colorOffset() const { return param("colorOffset"); }
  platform::ShaderParameter* hasColorTransform() const { return param("hasColorTransform"); }
  platform::ShaderParameter* hasTransform() const { return param("hasTransform"); }
};

}  // namespace gx
