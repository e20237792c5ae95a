/*
 * Binds a shader object to its interned program and exposes the program's declarations as
 * script-visible parameters and inputs. initShader interns the current sources, then rebuilds
 * three lists in the program's own order, taking each object from `data` or creating it there.
 * Changing a source or the precision hint therefore has no effect until initShader runs again.
 */
#include "platform/shader/Shader.h"

#include "platform/shader/KitPrograms.h"

namespace platform {

void Shader::construct() {
  Object::construct();
  data = rt::newRecord();
}

void Shader::initShader() {
  if (!data) data = rt::newRecord();
  const gpu::ProgramSource& p = gpu::internProgram(glVertexSource, glFragmentSource, precisionHint);
  program_ = &p;
  // An entry in `data` is reused only if it already is a ShaderParameter; anything else under that
  // name is replaced. Type, kind and index are refreshed either way, as the new program may
  // declare them differently, while the value is left alone.
  auto reuseParam = [&](const std::string& name, ShaderParameterType type, bool attribute, int32_t index) {
    rt::Ref<ShaderParameter> param(dynamic_cast<ShaderParameter*>(data->get(name).asObject()));
    if (!param) {
      param = rt::New<ShaderParameter>();
      param->name = name;
      data->set(name, param);
    }
    param->type = type;
    param->attribute = attribute;
    param->index = index;
    return param;
  };
  attributes_.clear();
  uniforms_.clear();
  inputs_.clear();
  // The index runs on from attributes into uniforms: with five attributes they take 0 to 4 and the
  // first uniform gets 5. Samplers count separately from 0.
  int32_t index = 0;
  for (const auto& a : p.attributes) attributes_.push_back(reuseParam(a.name, a.type, true, index++));
  for (const auto& u : p.uniforms) uniforms_.push_back(reuseParam(u.name, u.type, false, index++));
  int32_t unit = 0;
  for (const auto& s : p.samplers) {
    rt::Ref<ShaderInput> in(dynamic_cast<ShaderInput*>(data->get(s).asObject()));
    if (!in) {
      in = rt::New<ShaderInput>();
      in->name = s;
      data->set(s, in);
    }
    in->index = unit++;
    inputs_.push_back(in);
  }
}

// Null when the name is absent or belongs to a sampler input, since both kinds share `data`.
ShaderParameter* Shader::param(std::string_view name) const {
  return data ? dynamic_cast<ShaderParameter*>(data->get(name).asObject()) : nullptr;
}

ShaderInput* Shader::input(std::string_view name) const {
  return data ? dynamic_cast<ShaderInput*>(data->get(name).asObject()) : nullptr;
}

// Each source is defaulted separately, so a subclass may set just one before this runs and keep
// the kit's other stage.
void GraphicsShader::construct() {
  if (glVertexSource.empty()) glVertexSource = gpu::graphicsVertexSource();
  if (glFragmentSource.empty()) glFragmentSource = gpu::kGraphicsFragmentSource;
  Shader::construct();
}

GX_DEFINE_CLASS(Shader, "stagekit.display.Shader") {
  c.field("glVertexSource", &Shader::glVertexSource)
      .field("glFragmentSource", &Shader::glFragmentSource)
      .field("precisionHint", &Shader::precisionHint)
      .field("generated", &Shader::generated)
      .field("data", &Shader::data)
      .method("initShader", &Shader::initShader)
      .constructor<>();
}

GX_DEFINE_CLASS(GraphicsShader, "stagekit.display.GraphicsShader") {
  c.property("bitmap", &GraphicsShader::bitmap).constructor<>();
}

}  // namespace platform
