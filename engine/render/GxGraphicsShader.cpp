#include "engine/render/GxGraphicsShader.h"

#include "platform/shader/KitPrograms.h"
#include "runtime/Record.h"

namespace gx {

namespace {

// The engine's per-vertex alpha and colour transform, added to the kit's
// textured vertex program; they override the kit's chain values.
const char* const kVertexDeclarations = R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

)";
const char* const kVertexStatements = R"(
  stagekit_Alphav = stagekit_Alpha * alpha;
  if (hasColorTransform) {
    stagekit_ColorOffsetv = colorOffset / 255.0;
    stagekit_ColorMultiplierv = colorMultiplier;
  }
)";

// Texture colours are premultiplied: the colour transform works on straight
// colour, so it un-premultiplies first and premultiplies the result again.
const char* const kFragmentHeader = R"(varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 gx_texture2D(sampler2D bitmap, vec2 coord) {
  vec4 color = texture2D(bitmap, coord);
  if (!hasTransform) return color;
  if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
  if (!hasColorTransform) return color * stagekit_Alphav;
  color = vec4(color.rgb / color.a, color.a);
  color = clamp(stagekit_ColorOffsetv + color * stagekit_ColorMultiplierv, 0.0, 1.0);
  if (color.a > 0.0) return vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
  return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

const char* const kFragmentMain = R"(
void main(void) {
  gl_FragColor = gx_texture2D(bitmap, stagekit_TextureCoordv);
}
)";

}  // namespace

const char* GxGraphicsShader::vertexSource() {
  static const std::string source = platform::gpu::graphicsVertexSource(kVertexDeclarations, kVertexStatements);
  return source.c_str();
}
const char* GxGraphicsShader::fragmentHeader() { return kFragmentHeader; }
std::string GxGraphicsShader::fragmentSource() { return std::string(kFragmentHeader) + kFragmentMain; }

bool GxGraphicsShader::runsEngineProgram() const {
  static const platform::gpu::ProgramSource* const engine =
      &platform::gpu::internProgram(vertexSource(), fragmentSource(), platform::ShaderPrecision::FULL);
  return program() == engine;
}

void GxGraphicsShader::construct() {
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource();
  if (glVertexSource.empty()) glVertexSource = vertexSource();
  platform::GraphicsShader::construct();
  generated = true;
  initShader();
  // The two flags every draw writes get their one-element lists now, as
  // false (what an unset flag uploads): a graphic's first draw makes none.
  for (platform::ShaderParameter* p : {hasTransform(), hasColorTransform()})
    if (p && p->value.isNull()) p->value = rt::Value(rt::newArray({rt::Value(false)}));
}

GX_DEFINE_CLASS(GxGraphicsShader, "gx.graphics.tile.GxGraphicsShader") {
  c.property("alpha", &GxGraphicsShader::alpha)
      .property("colorMultiplier", &GxGraphicsShader::colorMultiplier)
      .property("colorOffset", &GxGraphicsShader::colorOffset)
      .property("hasColorTransform", &GxGraphicsShader::hasColorTransform)
      .property("hasTransform", &GxGraphicsShader::hasTransform)
      .constructor<>();
}

}  // namespace gx
