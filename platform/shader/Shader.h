#pragma once
// The kit's shader: two sources, a precision hint and, after initShader, one
// parameter per attribute and uniform and one input per sampler, by name in
// `data` and through param()/input(). Nothing here touches GL: shaders are
// made on the loader thread too; the GL program is built lazily on the main
// thread, shared by every shader of the same sources.
#include <string>
#include <string_view>
#include <vector>

#include "platform/shader/ProgramSource.h"
#include "platform/shader/ShaderParameter.h"

namespace platform {

class Shader : public rt::Object {
  GX_CLASS(Shader, rt::Object)
 public:
  std::string glVertexSource;
  std::string glFragmentSource;
  ShaderPrecision precisionHint = ShaderPrecision::FULL;
  bool generated = false;  // sources came from a subclass rather than byte code
  rt::Ref<rt::Record> data;  // name -> ShaderParameter or ShaderInput
  // Set by the code that draws with the shader, for its next
  // beginShaderFill: that draw's output alpha is exactly its first input's
  // sampled alpha, so over an opaque texture it may cover without blending.
  // Left false, the draw always blends.
  bool outputAlphaIsTextureAlpha = false;

  void construct();
  // Interns the program (precision block, dialect, declarations) and makes
  // the parameters and inputs. Safe to run again: parameters whose names
  // remain keep their objects and values.
  void initShader();
  bool initialized() const { return program_ != nullptr; }

  ShaderParameter* param(std::string_view name) const;
  ShaderInput* input(std::string_view name) const;

  // Aligned with program()->attributes, ->uniforms and ->samplers.
  const gpu::ProgramSource* program() const { return program_; }
  const std::vector<rt::Ref<ShaderParameter>>& attributeParams() const { return attributes_; }
  const std::vector<rt::Ref<ShaderParameter>>& uniformParams() const { return uniforms_; }
  const std::vector<rt::Ref<ShaderInput>>& inputs() const { return inputs_; }

 private:
  const gpu::ProgramSource* program_ = nullptr;
  std::vector<rt::Ref<ShaderParameter>> attributes_, uniforms_;
  std::vector<rt::Ref<ShaderInput>> inputs_;
};

// A shader for quads and triangles: sources default to the kit's textured
// program; `bitmap` is its texture input.
class GraphicsShader : public Shader {
  GX_CLASS(GraphicsShader, Shader)
 public:
  // Sets the kit's sources where a subclass has set none; runs no init
  // (subclasses mark themselves generated and call initShader).
  void construct();
  ShaderInput* bitmap() const { return input("bitmap"); }
};

}  // namespace platform
