#pragma once
// The text side of shader programs, without GL: the precision block, the
// rewrite of the older dialect into GLSL 330 core, and the scan of a
// program's declarations into parameters and inputs.
#include <string>
#include <string_view>
#include <vector>

namespace platform::gpu {

enum class ShaderStage : uint8_t { Vertex, Fragment };

// The kit's precision hint: FULL asks for high precision where the fragment
// stage has it (else medium), FAST for low.
enum class ShaderPrecision : uint8_t { FULL, FAST };

// The float precision statement inside "#ifdef GL_ES ... #endif".
std::string precisionBlock(ShaderPrecision hint);

// The text GL compiles for one stage of an author's source.
// - A source whose first line is "#version ...": that line, the precision
//   block, then the rest unchanged.
// - Any other source is the older dialect: "#version 330 core", the precision
//   block, then the source with the whole identifiers `attribute` -> `in`,
//   `varying` -> `out` (vertex) or `in` (fragment), `texture2D` -> `texture`,
//   `gl_FragColor` -> `stagekit_FragColor`, declared as `out vec4` after the
//   precision block when the fragment source uses it.
std::string programText(std::string_view source, ShaderStage stage, ShaderPrecision hint);

// Parameter types by their GLSL type (the kit's ShaderParameterType order).
enum class ParamType : uint8_t {
  BOOL, BOOL2, BOOL3, BOOL4, FLOAT, FLOAT2, FLOAT3, FLOAT4, INT, INT2, INT3, INT4,
  MATRIX2X2, MATRIX3X3, MATRIX4X4
};
// Values one element of the type holds (vec4: 4, mat4: 16).
int componentCount(ParamType t);
bool isIntegral(ParamType t);  // bool and int kinds upload as integers

enum class DeclKind : uint8_t { Attribute, Uniform, Sampler };

struct Declaration {
  DeclKind kind;
  ParamType type;  // meaningless for samplers
  std::string name;
};

// Global declarations of one stage: the keyword (`attribute`, or `in` in the
// vertex stage of a "#version" source; `uniform`), an optional precision word,
// the type and the name. Comments are skipped; unknown types are ignored;
// attributes count only in the vertex stage.
std::vector<Declaration> scanDeclarations(std::string_view source, ShaderStage stage);

}  // namespace platform::gpu
