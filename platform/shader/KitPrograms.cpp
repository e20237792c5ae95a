/*
 * Holds the GLSL text of the kit's own programs and hands out the two that are interned as ready
 * programs. The textured vertex text is joined from two constant parts with room for a derived
 * program's additions, and its plain form is built once and then shared. The solid and bitmap
 * getters intern their sources on first call and return the same program afterwards, so a program
 * nobody asks for is never registered.
 */
#include "platform/shader/KitPrograms.h"

namespace platform::gpu {

namespace {

// The kit's textured vertex program in two parts, so that a derived program
// can extend it without a copy of its text.
const char* const kGraphicsVertexDeclarations = R"(attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
)";
// The colour varyings are written only under stagekit_HasColorTransform, and the fragment text
// reads them only under the same flag. Offsets arrive as 0..255 and are scaled to the shader's
// range, so 51 becomes 0.2.
const char* const kGraphicsVertexStatements = R"(  stagekit_Alphav = stagekit_Alpha;
  stagekit_TextureCoordv = stagekit_TextureCoord;
  if (stagekit_HasColorTransform) {
    stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
    stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
  }
  gl_Position = stagekit_Matrix * stagekit_Position;
)";

}  // namespace

// The added statements land inside main after gl_Position is set, and the added declarations stand
// before main, so the statements can use them.
std::string graphicsVertexSource(std::string_view declarations, std::string_view statements) {
  std::string out = kGraphicsVertexDeclarations;
  out += declarations;
  out += "void main(void) {\n";
  out += kGraphicsVertexStatements;
  out += statements;
  out += "}\n";
  return out;
}

const std::string& graphicsVertexSource() {
  static const std::string source = graphicsVertexSource({}, {});
  return source;
}

const char* const kGraphicsFragmentSource = R"(varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
void main(void) {
  vec4 color = texture2D(bitmap, stagekit_TextureCoordv);
  if (color.a == 0.0) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
  } else if (stagekit_HasColorTransform) {
    color = vec4(color.rgb / color.a, color.a);
    color = clamp(stagekit_ColorOffsetv + color * stagekit_ColorMultiplierv, 0.0, 1.0);
    gl_FragColor = vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
  } else {
    gl_FragColor = color * stagekit_Alphav;
  }
}
)";

namespace {
const char* const kSolidVertex = R"(attribute vec4 stagekit_Position;
uniform mat4 stagekit_Matrix;
void main(void) {
  gl_Position = stagekit_Matrix * stagekit_Position;
}
)";
const char* const kSolidFragment = R"(uniform vec4 stagekit_Color;
void main(void) {
  gl_FragColor = stagekit_Color;
}
)";
}  // namespace

const ProgramSource& solidProgram() {
  static const ProgramSource& p = internProgram(kSolidVertex, kSolidFragment, ShaderPrecision::FULL);
  return p;
}

const ProgramSource& bitmapProgram() {
  static const ProgramSource& p =
      internProgram(graphicsVertexSource(), kGraphicsFragmentSource, ShaderPrecision::FULL);
  return p;
}

}  // namespace platform::gpu
